#include "game/progression/ProgressBarView.h"

#include <cmath>

std::string ProgressBarView::Caption(float value) {
    return std::to_string(static_cast<int>(std::lround(value * 100.f))) + "%";
}

void ProgressBarView::SetFill(float value) {
    if (tw::Image* image = imgLoadingBar.Get()) image->SetFillAmount(value);
}

void ProgressBarView::Show(float value) {
    SetFill(value);
    if (tw::Text* text = percentText.Get()) text->SetText(Caption(value));
}
