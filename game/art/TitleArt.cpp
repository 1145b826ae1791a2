/*
 * Builds the title pictures in code as UI objects. MakeCanvas gives a root, and the other
 * functions hang children under an object the caller passes in: each child is placed by its
 * RectTransform and then given an image or a text. Title goes through Label and adds only its
 * outline and shadow. No object is remembered here between calls, so a second call adds a second
 * set.
 */
#include "game/art/TitleArt.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/ArtWarmUp.h"
#include "game/art/GameIcons.h"

using Palette::FromHex;

namespace TitleArt {

namespace {

// A sixteen-point burst, the "impact" behind the ragdoll.
tw::SpriteRef Burst() {
    std::vector<tw::Vec2> pts;
    const float c = 256;
    for (int i = 0; i < 32; ++i) {
        const float a = i * (360.f / 32) * tw::Mathf::Deg2Rad;
        // Points alternate between radius 250 and 150, 11.25 degrees apart, around the middle of a
        // 512 square: i = 0 gives (506, 256), i = 1 about (403, 285). The tips stay 6 short of the
        // border.
        const float r = i % 2 == 0 ? 250.f : 150.f;
        pts.push_back({c + std::cos(a) * r, c + std::sin(a) * r});
    }
    return tw::Shapes::Polygon("title.burst", 512, 512, pts);
}

void Glow(tw::GameObject& parent, const char* name, tw::Vec2 anchor, tw::Vec2 position, float size,
          tw::Color color) {
    tw::GameObject& g = parent.CreateChild<tw::RectTransform>(name);
    tw::UiFactory::RectOf(g).Place(anchor, {size, size}, position, {0.5f, 0.5f});
    tw::Image& image = g.AddComponent<tw::Image>(color, tw::Shapes::SoftCircle(256));
    image.SetRaycastTarget(false);
}

}  // namespace

tw::GameObject& MakeCanvas(const std::string& name) {
    tw::GameObject& root = tw::GameObject::Create<tw::RectTransform>(name);
    root.AddComponent<tw::Canvas>();
    root.AddComponent<tw::CanvasScaler>(kReference, 0.5f);
    return root;
}

void Backdrop(tw::GameObject& canvas) {
    // Fills the whole screen, cut-outs included, under a screen kept inside the safe area.
    tw::GameObject& bg = canvas.CreateChild<tw::RectTransform>("Background");
    tw::UiFactory::RectOf(bg).Stretch();
    bg.AddComponent<tw::SafeAreaFitter>(tw::SafeAreaFitter::Mode::Bleed);
    // The screens with this backdrop are the ones with time to spare.
    bg.AddComponent<ArtWarmUp>();
    bg.AddComponent<tw::Image>(
        tw::Color::White(),
        tw::Shapes::Gradient(4, 256, FromHex(Palette::kDusk), FromHex(Palette::kNight)));
    // The centre lies 260 from the left edge and 220 below the top, less than the radius of 550,
    // so the glow runs out past that corner.
    Glow(canvas, "GlowPink", {0, 1}, {260, -220}, 1100, FromHex(Palette::kHot, 0.32f));
    Glow(canvas, "GlowCyan", {1, 0}, {-220, 200}, 1000, FromHex(Palette::kHeroRing, 0.22f));

    tw::GameObject& burst = canvas.CreateChild<tw::RectTransform>("Burst");
    tw::UiFactory::RectOf(burst).Place({0.5f, 0.5f}, {700, 700}, {0, 0}, {0.5f, 0.5f});
    tw::Image& image = burst.AddComponent<tw::Image>(FromHex(Palette::kHot, 0.2f), Burst());
    image.SetRaycastTarget(false);
    // A full turn at constant speed ends at the angle it began with, so the loop shows no seam;
    // easing would slow it at every join.
    tw::Tweens::RotateBy(burst.transform(), 360, 40).SetEase(tw::Ease::Linear).SetLoops(-1);
}

tw::Text& Title(tw::GameObject& parent, const std::string& text, tw::Vec2 offset, float fontSize) {
    // Box height, outline and shadow scale with the font size to keep the look: 160 gives a box
    // 240 high, an outline of 10 and a shadow about 7 right and 10 down.
    tw::Text& title = Label(parent, "Title", text, {0.5f, 1}, offset, {1800, fontSize * 1.5f},
                            fontSize, FromHex(Palette::kGold));
    title.SetOutline(FromHex(Palette::kInk), fontSize / 16);
    title.SetShadow(FromHex(Palette::kHot), {fontSize / 22, -fontSize / 16});
    return title;
}

tw::Text& Label(tw::GameObject& parent, const std::string& name, const std::string& text,
                tw::Vec2 anchor, tw::Vec2 position, tw::Vec2 size, float fontSize,
                tw::Color color) {
    tw::GameObject& g = parent.CreateChild<tw::RectTransform>(name);
    tw::UiFactory::RectOf(g).Place(anchor, size, position, {0.5f, 0.5f});
    tw::Text& label = g.AddComponent<tw::Text>(text, fontSize, color);
    label.SetBold(true);
    label.SetRaycastTarget(false);
    return label;
}

void Ragdoll(tw::GameObject& parent, tw::Vec2 offset, float size, uint32_t tint, bool spin) {
    tw::GameObject& g = parent.CreateChild<tw::RectTransform>("Ragdoll");
    tw::UiFactory::RectOf(g).Place({0.5f, 0.5f}, {size, size}, offset, {0.5f, 0.5f});
    tw::Image& image =
        g.AddComponent<tw::Image>(tw::Color::White(), GameIcons::TumblingRagdoll(512, tint));
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    // The negative angle turns the figure the opposite way to the backdrop's burst.
    if (spin)
        tw::Tweens::RotateBy(g.transform(), -360, 3.2f).SetEase(tw::Ease::Linear).SetLoops(-1);
}
}  // namespace TitleArt
