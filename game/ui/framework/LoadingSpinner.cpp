#include "game/ui/framework/LoadingSpinner.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/IconPainter.h"
#include "engine/render/Shapes.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/Palette.h"

namespace UI {

namespace {

// The game's palette: ink outlines on a night-blue screen, cyan and pink accents.
const tw::Color kInk = Palette::FromHex(Palette::kInk);
const tw::Color kAccent = Palette::FromHex(Palette::kHeroRing);
const tw::Color kHot = Palette::FromHex(Palette::kHot);

tw::Color WithAlpha(tw::Color c, float a) {
    c.a = a;
    return c;
}

tw::RectTransform& Rect(tw::GameObject& g) {
    return static_cast<tw::RectTransform&>(g.transform());
}

// A 270-degree arc with round caps, cyan fading into pink, outlined in ink over a faint track.
tw::SpriteRef SpinnerArc() {
    return tw::SpriteAtlas::Shared().GetOrCreate("ui.loading.arc", [] {
        const int size = 160;
        const tw::Vec2 c{size / 2.f, size / 2.f};
        const float radius = 54, width = 28;
        tw::IconPainter p(size, size);
        // Ink under everything, a track and a thick outline round the arc, as in the game's art.
        p.StrokeCircle(c, radius, width + 12, kInk);
        p.StrokeCircle(c, radius, width - 8, WithAlpha(kAccent, 0.22f));
        const tw::Paint paint =
            tw::Paint::Linear({0, size / 2.f}, {size / 1.f, size / 2.f}, kAccent, kHot);
        p.FillCircle({c.x + radius, c.y}, width / 2 + 6, kInk);
        p.FillCircle({c.x, c.y + radius}, width / 2 + 6, kInk);
        p.FillArc(c, radius, width, 0, 270, paint);
        // Round caps at both ends (0 deg: right; 270 deg: down, angles run counter-clockwise).
        p.FillCircle({c.x + radius, c.y}, width / 2, paint);
        p.FillCircle({c.x, c.y + radius}, width / 2, paint);
        return p.ToSprite();
    });
}

}  // namespace

void LoadingSpinner::OnEnable() {
    shownFor_ = 0;
    ApplyAlpha();
}

void LoadingSpinner::Update() {
    const float dt = tw::Time::unscaledDeltaTime();
    shownFor_ += dt;
    ApplyAlpha();
    if (tw::GameObject* r = ring.Get()) {
        tw::Transform& t = r->transform();
        t.SetLocalRotation(t.localRotation() - kDegreesPerSecond * dt);
    }
}

void LoadingSpinner::ApplyAlpha() {
    if (auto* group = GetComponent<tw::CanvasGroup>())
        group->SetAlpha(std::clamp((shownFor_ - kGraceSeconds) / kFadeInSeconds, 0.f, 1.f));
}

tw::GameObject& BuildLoadingIndicator(tw::GameObject& parent, const char* name, const char* tag) {
    tw::GameObject& root = parent.CreateChild<tw::RectTransform>(name);
    root.SetTag(tag);
    root.SetActive(false);
    Rect(root).Stretch();
    root.AddComponent<tw::CanvasGroup>(0.f);
    // Takes every touch while something loads.
    root.AddComponent<tw::Image>(WithAlpha(kInk, 0.55f));

    tw::GameObject& badge = root.CreateChild<tw::RectTransform>("Badge");
    Rect(badge).Place({0.5f, 0.5f}, {260, 260});
    badge
        .AddComponent<tw::Image>(WithAlpha(kInk, 0.88f), tw::Shapes::RoundedBox(96, 96, 40),
                                 tw::Image::Type::Sliced)
        .SetRaycastTarget(false);

    tw::GameObject& ring = badge.CreateChild<tw::RectTransform>("Spinner");
    Rect(ring).Place({0.5f, 0.5f}, {200, 200});
    ring.AddComponent<tw::Image>(tw::Color::White(), SpinnerArc()).SetRaycastTarget(false);

    LoadingSpinner& spinner = root.AddComponent<LoadingSpinner>();
    spinner.ring = ring;
    return root;
}

}  // namespace UI
