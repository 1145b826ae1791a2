/*
 * Draws a progress bar and updates it through two references. Build creates the track, fill and
 * caption and returns a small view of them; Show then sets fill and caption together from one
 * value. Missing parts are skipped, so an empty view can be used without effect.
 */
#include "game/progression/ProgressBarView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Shapes.h"
#include "engine/ui/RectTransform.h"
#include "game/art/Palette.h"

// No clamping: 0.996 gives "100%", but 1.2 would give "120%".
std::string ProgressBarView::Caption(float value) {
    return std::to_string(static_cast<int>(std::lround(value * 100.f))) + "%";
}

// Leaves the caption as it was; use Show to keep both in step.
void ProgressBarView::SetFill(float value) {
    if (tw::Image* image = imgLoadingBar.Get()) image->SetFillAmount(value);
}

void ProgressBarView::Show(float value) {
    SetFill(value);
    if (tw::Text* text = percentText.Get()) text->SetText(Caption(value));
}

ProgressBarView ProgressBarView::Build(tw::GameObject& parent, tw::Vec2 position, tw::Vec2 size) {
    // The track is 16 larger than size each way and the fill is inset by 8 per side, so the fill
    // area is exactly size: 1040 by 60 sits in a track of 1056 by 76.
    tw::GameObject& track = parent.CreateChild<tw::RectTransform>("LoadingBar");
    static_cast<tw::RectTransform&>(track.transform())
        .Place({0.5f, 0}, size + tw::Vec2{16, 16}, position, {0.5f, 0.5f});
    track.AddComponent<tw::Image>(Palette::FromHex(Palette::kInk),
                                  tw::Shapes::RoundedBox(64, 64, 30), tw::Image::Type::Sliced);

    tw::GameObject& fillObj = track.CreateChild<tw::RectTransform>("Fill");
    static_cast<tw::RectTransform&>(fillObj.transform()).Stretch(8, 8, 8, 8);
    tw::Image& fill = fillObj.AddComponent<tw::Image>(
        tw::Color::White(),
        tw::Shapes::Gradient(4, 64, Palette::FromHex(0x8CF6FF), Palette::FromHex(0x2F8BFF)),
        tw::Image::Type::Filled);
    fill.MakeHorizontalFill();
    fill.SetFillAmount(0);

    tw::GameObject& percentObj = track.CreateChild<tw::RectTransform>("Percent");
    static_cast<tw::RectTransform&>(percentObj.transform()).Stretch();
    // The text scales with the bar: a height of 60 gives a size of 42.
    tw::Text& percent =
        percentObj.AddComponent<tw::Text>(Caption(0), size.y * 0.7f, tw::Color::White());
    percent.SetBold(true);
    percent.SetOutline(Palette::FromHex(Palette::kInk), 4);
    // The caption is only for show and shouldn't catch pointer input.
    percent.SetRaycastTarget(false);

    ProgressBarView view;
    view.imgLoadingBar = tw::Ref<tw::Image>(fill);
    view.percentText = tw::Ref<tw::Text>(percent);
    return view;
}
