#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// What a loading bar draws: the fill of its bar image and, when it has one, a percentage caption.
struct ProgressBarView {
    tw::Ref<tw::Image> imgLoadingBar;
    tw::Ref<tw::Text> percentText;  // may be absent: then no caption

    // The caption for a progress of 0..1: rounded to the nearest percent, 0.5 shows "50%".
    static std::string Caption(float value);

    void SetFill(float value);
    // The fill and, when there is a caption, its text.
    void Show(float value);
};
