#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class GameObject;
class Text;
}  // namespace tw

namespace UI {

// A small note in the bottom-left corner, above every screen and popup of the game (menus and the
// match HUD alike) and below the ads, shown while the player's progress cannot be written:
// "Progress can't be saved: storage is full", or the error in words. It goes as soon as a save
// succeeds. The game plays on unchanged meanwhile; the store keeps the changes and retries. Lives
// for the whole run; it does not take touches.
class SaveTroubleNotice : public tw::Behaviour {
public:
    // Sort order of its canvas: above the game's screens and popups, below the ad overlay.
    static constexpr int kSortOrder = 900;
    static constexpr const char* kFullText = "Progress can't be saved: storage is full";

    // Made once, at start-up; survives scene loads.
    static SaveTroubleNotice& Create();

    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Its canvas, a root of its own (tests).
    tw::GameObject* canvas() const { return canvas_.Get(); }

    // The note on screen now; empty while there is none (tests and tools).
    std::string shownText() const;

private:
    tw::Ref<tw::GameObject> canvas_;
    tw::Ref<tw::GameObject> note_;
    tw::Ref<tw::Text> text_;
};

}  // namespace UI
