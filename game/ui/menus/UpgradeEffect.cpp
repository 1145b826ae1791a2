/*
 * Plays a short burst of a growing ring and sparks that fly outwards while both fade. Awake builds
 * the images once with zero alpha, so nothing shows until Play resets and animates them; later
 * plays reuse the same objects.
 */
#include "game/ui/menus/UpgradeEffect.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Shapes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"
#include "game/art/Palette.h"

namespace UI {

void UpgradeEffect::Awake() {
    tw::GameObject& ring = gameObject().CreateChild<tw::RectTransform>("Ring");
    tw::UiFactory::RectOf(ring).Place({0.5f, 0.5f}, {420, 420}, {}, {0.5f, 0.5f});
    tw::Image& image = ring.AddComponent<tw::Image>(Palette::FromHex(Palette::kGold, 0),
                                                    tw::Shapes::Ring(256, 24));
    // Keeps the invisible ring from catching taps meant for the controls beneath it.
    image.SetRaycastTarget(false);
    ringImage_ = image;
    for (int i = 0; i < kSparks; ++i) {
        tw::GameObject& spark =
            gameObject().CreateChild<tw::RectTransform>("Spark" + std::to_string(i));
        // Play finds the sparks again by these numbered names, so both places must build them
        // alike.
        tw::UiFactory::RectOf(spark).Place({0.5f, 0.5f}, {34, 34}, {}, {0.5f, 0.5f});
        tw::Image& dot = spark.AddComponent<tw::Image>(Palette::FromHex(Palette::kGold, 0),
                                                       tw::Shapes::RegularPolygon(4, 64, 45));
        dot.SetRaycastTarget(false);
    }
}

void UpgradeEffect::Play() {
    tw::Image* ring = ringImage_.Get();
    if (!ring) return;
    // Stops a fade left from an earlier play, which would otherwise go on dimming the ring just
    // made opaque.
    ring_.Kill();
    ring->transform().SetLocalScale({0.3f, 0.3f});
    ring->SetColor(Palette::FromHex(Palette::kGold, 1));
    tw::Tweens::Scale(ring->transform(), 1.4f, kSeconds).SetEase(tw::Ease::OutQuad);
    ring_ = tw::UiTweens::Fade(*ring, 0, kSeconds).SetEase(tw::Ease::InQuad);
    for (int i = 0; i < kSparks; ++i) {
        tw::Transform* spark = transform().Find("Spark" + std::to_string(i));
        if (!spark) continue;
        tw::Image* dot = spark->gameObject().GetComponent<tw::Image>();
        // Spreads the sparks evenly around the circle, turned by 12 degrees so that the first does
        // not fly exactly along the x axis.
        const float a = (i * 360.f / kSparks + 12) * tw::Mathf::Deg2Rad;
        spark->SetLocalPosition({});
        dot->SetColor(Palette::FromHex(i % 2 ? Palette::kGold : Palette::kHeroRing, 1));
        // The direction has length 1, so each spark ends 260 units from the centre.
        tw::Tweens::LocalMove(*spark, tw::Vec2{std::cos(a), std::sin(a)} * 260, kSeconds)
            .SetEase(tw::Ease::OutQuad);
        tw::UiTweens::Fade(*dot, 0, kSeconds).SetEase(tw::Ease::InQuad);
    }
}

}  // namespace UI
