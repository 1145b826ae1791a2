#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tw {
class GameObject;
}  // namespace tw

// What a loading bar draws: the fill of its bar image and, when it has one, a percentage caption.
struct ProgressBarView {
    // The title art's loading bar at `position` above the bottom edge of `parent`: an ink track, a
    // bright fill starting empty and the percentage on top of it.
    static ProgressBarView Build(tw::GameObject& parent, tw::Vec2 position, tw::Vec2 size);

    tw::Ref<tw::Image> imgLoadingBar;
    tw::Ref<tw::Text> percentText;  // may be absent: then no caption

    // The caption for a progress of 0..1: rounded to the nearest percent, 0.5 shows "50%".
    static std::string Caption(float value);

    void SetFill(float value);
    // The fill and, when there is a caption, its text.
    void Show(float value);
};
