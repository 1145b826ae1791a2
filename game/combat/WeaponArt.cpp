/*
 * Turns a weapon kind into two matching things: ShapeOf gives its measurements in world units, and
 * Sprite scales those by kPpu into a canvas and paints the weapon along its middle line. The main
 * parts are laid as wider ink first and colour second, which leaves the dark rim. Later parts
 * cover earlier ones, so the order of calls inside each case decides which seams show.
 */
#include "game/combat/WeaponArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/IconPainter.h"
#include "engine/render/SpriteAtlas.h"
#include "game/art/GameIcons.h"
#include "game/art/Palette.h"

using tw::Color;
using tw::IconPainter;
using tw::Paint;
using tw::Vec2;

namespace {

constexpr float kPpu = 160;  // finer than the body: points and edges must survive

Color Ink() {
    return Palette::FromHex(Palette::kInk);
}

void InkPolygon(IconPainter& p, const std::vector<Vec2>& pts, const Paint& fill, float rim) {
    // A stroke straddles its outline, so it is made twice the rim wide: for a rim of 4.5 it is 9,
    // and the fill then covers the inner 4.5.
    p.StrokePolyline(pts, rim * 2, Ink(), true);
    p.FillPolygon(pts, fill);
}

}  // namespace

namespace WeaponArt {

// The values go back, length, thickness, hitThickness, mass. The spear, gripped 0.3 from its end
// and 1.75 long, reaches 1.45 past the fist.
Shape ShapeOf(WeaponShape shape) {
    switch (shape) {
        case WeaponShape::Knife:
            return {0.14f, 0.78f, 0.2f, 0.16f, 0.3f};
        case WeaponShape::Bat:
            return {0.16f, 1.15f, 0.24f, 0.22f, 0.5f};
        case WeaponShape::Sword:
            return {0.16f, 1.35f, 0.3f, 0.16f, 0.5f};
        case WeaponShape::Axe:
            return {0.14f, 1.2f, 0.56f, 0.3f, 0.7f};
        case WeaponShape::Spear:
            return {0.3f, 1.75f, 0.26f, 0.14f, 0.55f};
        case WeaponShape::Hammer:
            return {0.14f, 1.2f, 0.6f, 0.34f, 0.9f};
        case WeaponShape::GreatSword:
            return {0.18f, 1.65f, 0.38f, 0.22f, 0.8f};
    }
    return {0.14f, 1.f, 0.2f, 0.16f, 0.5f};
}

tw::SpriteRef Sprite(WeaponShape shape) {
    const Shape s = ShapeOf(shape);
    // Rounds rather than cuts: the knife's 0.78 * 160 = 124.8 becomes 125 pixels wide, and 0.2 *
    // 160 gives 32 high.
    const int w = static_cast<int>(std::lround(s.length * kPpu));
    const int h = static_cast<int>(std::lround(s.thickness * kPpu));
    // The key holds nothing but the kind, so the drawing must not depend on any other input.
    return tw::SpriteAtlas::Shared().GetOrCreate(
        "weapon.art/" + std::to_string(static_cast<int>(shape)), [&] {
            IconPainter p(w, h);
            const float fw = static_cast<float>(w), fh = static_cast<float>(h);
            const float mid = fh * 0.5f;
            const float rim = 4.5f;
            // In pixels from the left edge, 22.4 for the knife; grips run 10 to 14 pixels past it.
            const float hand = s.back * kPpu;  // where the fist grips
            const Color steel = Palette::FromHex(0xE4ECF5);
            const Paint blade = Paint::Linear({0, 0}, {0, fh}, Color::White(), steel);
            const Color edge = Palette::FromHex(0xA9B6C6);
            const Color wood = Palette::FromHex(0xB9773F);
            const Color grip = Palette::FromHex(0x5A2E1A);
            const Color gold = Palette::FromHex(Palette::kGold);
            auto shaft = [&](float from, float to, float width, Color c) {
                p.Line({from, mid}, {to, mid}, width + 2 * rim, Ink());
                p.Line({from, mid}, {to, mid}, width, c);
            };
            auto guard = [&](float x, float half) {
                p.Line({x, mid - half}, {x, mid + half}, 9 + 2 * rim, Ink());
                p.Line({x, mid - half}, {x, mid + half}, 9, gold);
            };
            switch (shape) {
                case WeaponShape::Knife: {
                    shaft(rim * 2, hand + 10, fh * 0.36f, grip);
                    // The knife's blade runs from 34.4 to 120.5; stopping a rim short of the
                    // canvas edge leaves room for the ink.
                    const float b = hand + 12, t = fw - rim;
                    InkPolygon(p,
                               {{b, mid - fh * 0.3f},
                                {t - fh * 0.5f, mid - fh * 0.28f},
                                {t, mid},
                                {t - fh * 0.4f, mid + fh * 0.26f},
                                {b, mid + fh * 0.26f}},
                               blade, rim);
                    // Painted last to hide the seam where the grip ends at 32.4 and the blade
                    // starts at 34.4.
                    guard(b, fh * 0.4f);
                    break;
                }
                case WeaponShape::Bat:
                    InkPolygon(p,
                               {{rim, mid - fh * 0.14f},
                                {fw * 0.55f, mid - fh * 0.3f},
                                {fw - rim * 2, mid - fh * 0.4f},
                                {fw - rim, mid},
                                {fw - rim * 2, mid + fh * 0.4f},
                                {fw * 0.55f, mid + fh * 0.3f},
                                {rim, mid + fh * 0.14f}},
                               Paint::Linear({0, 0}, {0, fh}, Palette::FromHex(0xE0A060), wood),
                               rim);
                    // The grip goes over the wood here, since the bat is one outline from butt to
                    // tip.
                    shaft(rim * 2, hand + 14, fh * 0.34f, grip);
                    break;
                case WeaponShape::Sword:
                case WeaponShape::GreatSword: {
                    // Both swords share one drawing; the great one's blade is wider for its
                    // height, 0.48 of it against 0.4.
                    const bool great = shape == WeaponShape::GreatSword;
                    shaft(rim * 2, hand + 12, fh * 0.26f, grip);
                    p.FillCircle({rim * 2.5f, mid}, fh * 0.16f + rim, Ink());
                    p.FillCircle({rim * 2.5f, mid}, fh * 0.16f, gold);
                    const float b = hand + 14, t = fw - rim;
                    const float half = fh * (great ? 0.24f : 0.2f);
                    InkPolygon(p,
                               {{b, mid - half},
                                {t - half * 2.2f, mid - half},
                                {t, mid},
                                {t - half * 2.2f, mid + half},
                                {b, mid + half}},
                               blade, rim);
                    p.Line({b + 8, mid}, {t - half * 2.4f, mid}, 3, edge);
                    guard(b, fh * 0.44f);
                    break;
                }
                case WeaponShape::Axe: {
                    shaft(rim * 2, fw - rim * 4, fh * 0.14f, wood);
                    shaft(rim * 2, hand + 10, fh * 0.16f, grip);
                    // Nearly the whole head lies on one side of the haft: up to 0.46 of the height
                    // one way, 0.06 the other.
                    const float x0 = fw * 0.66f, x1 = fw - rim * 2;
                    InkPolygon(p,
                               {{x0, mid - fh * 0.06f},
                                {x0 - fw * 0.04f, mid - fh * 0.44f},
                                {(x0 + x1) * 0.5f, mid - fh * 0.36f},
                                {x1, mid - fh * 0.46f},
                                {x1 - fw * 0.02f, mid + fh * 0.06f}},
                               blade, rim);
                    break;
                }
                case WeaponShape::Spear: {
                    shaft(rim * 2, fw * 0.78f, fh * 0.22f, wood);
                    // The head starts at 0.74 of the width while the shaft ends at 0.78, so they
                    // overlap by 11 pixels and leave no gap.
                    const float b = fw * 0.74f, t = fw - rim;
                    InkPolygon(p,
                               {{b, mid - fh * 0.36f},
                                {b + (t - b) * 0.35f, mid - fh * 0.3f},
                                {t, mid},
                                {b + (t - b) * 0.35f, mid + fh * 0.3f},
                                {b, mid + fh * 0.36f}},
                               blade, rim);
                    p.Line({b - 6, mid}, {b + 2, mid}, fh * 0.5f,
                           Palette::FromHex(Palette::kEnemyRing));
                    break;
                }
                case WeaponShape::Hammer: {
                    shaft(rim * 2, fw * 0.8f, fh * 0.13f, wood);
                    shaft(rim * 2, hand + 10, fh * 0.15f, grip);
                    const float x0 = fw * 0.7f, x1 = fw - rim;
                    p.FillRoundedRect({x0, rim, x1 - x0, fh - 2 * rim}, 6, Ink());
                    // The face sits one rim inside the ink on each side: on a canvas 96 high the
                    // ink is 87 and the face 78.
                    p.FillRoundedRect({x0 + rim, rim * 2, x1 - x0 - 2 * rim, fh - 4 * rim}, 4,
                                      Paint::Linear({0, 0}, {0, fh}, Color::White(), edge));
                    p.Line({x0 + rim * 3, rim * 3}, {x0 + rim * 3, fh - rim * 3}, 3, edge);
                    break;
                }
            }
            // The same scale turns pixels back into units, so the knife's 125 pixels come out as
            // 0.78 and match ShapeOf.
            return p.ToSprite(kPpu);
        });
}

}  // namespace WeaponArt
