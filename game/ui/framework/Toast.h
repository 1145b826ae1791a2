#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"

namespace tw {
class GameObject;
class Text;
}  // namespace tw

namespace UI {

// A short line near the top of the screen that says what a tap has just given or bought
// ("+100 gold", "Ninja unlocked!"): over every screen and popup of the scene, for a couple of
// seconds of real time, so it also shows while a match is paused. A new line replaces the one on
// show. It takes no touches and goes with its scene.
class Toast : public tw::Behaviour {
public:
    // Above the screens, popups and the HUD, below the save note and the ad overlay.
    static constexpr int kSortOrder = 800;
    static constexpr float kShowSeconds = 2.2f;
    static constexpr float kPopSeconds = 0.2f;

    // What a claim or purchase gave, in words; zero amounts are left out.
    struct Gains {
        int gold = 0;
        int gems = 0;
        int exp = 0;
        std::array<int, 3> boosters{};  // heal, power, weapon
    };

    // Shows `message` on the active scene's toast, made on first use.
    static void Show(const std::string& message);
    // "+100 gold, +2 gems, +1 heal booster"; empty when everything is zero.
    static std::string Describe(const Gains& gains);
    // The toast of the loaded scenes, if one was made.
    static Toast* Current();

    // The line on show now; empty while none is.
    std::string shownText() const;

private:
    void Build();
    void Say(const std::string& message);
    tw::Routine HideLater();

    tw::Ref<tw::GameObject> pill_;
    tw::Ref<tw::Text> text_;
    tw::RoutineHandle hide_;
    tw::Tween pop_;
};

}  // namespace UI
