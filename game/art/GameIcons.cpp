/*
 * Each icon is a paint function handed, with a text key, to the shared atlas, which holds the
 * sprite; the drawing itself runs later, when the sprite is first needed. The functions work in
 * fixed pixel coordinates on a 128 px canvas and paint back to front, so the order of calls
 * decides what covers what. Portraits pose a set of joints, transform it, then draw badge, figure,
 * eyes and headgear. Weapons are laid out along an axis and scaled to a length. The tumbling
 * figure can also be painted straight onto a caller's canvas.
 */
#include "game/art/GameIcons.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/IconPainter.h"
#include "engine/render/SpriteAtlas.h"
#include "game/art/CrownShape.h"

using Palette::FromHex;
using tw::Color;
using tw::IconPainter;
using tw::Paint;
using tw::Rect;
using tw::Vec2;

namespace GameIcons {

namespace {

// The shapes below use literal coordinates for a 128 px canvas. Changing kIconSize alone would
// move only what is derived from kS, such as the badge's centre, and leave the rest in place.
constexpr float kS = static_cast<float>(kIconSize);
// Added to a stroke's whole width, so half of it, 3 px, shows on each side of a limb or shaft.
constexpr float kOutline = 6.f;  // ink added around every shape, in pixels

Color Ink() {
    return FromHex(Palette::kInk);
}
Color White() {
    return FromHex(0xFFFFFF);
}

// Painted when first drawn: a run that never opens the hero screen never paints its portraits.
tw::SpriteRef Cached(const std::string& key, int size, std::function<void(IconPainter&)> paint) {
    // `paint` runs after the caller has returned, so icon functions must capture by value. The key
    // has to name whatever changes the picture, or two different pictures would share one sprite.
    return tw::SpriteAtlas::Shared().GetOrCreate(
        "game.icon/" + key, [&] { return IconPainter::Deferred(size, size, std::move(paint)); });
}

// A filled polygon with an ink rim.
void InkPolygon(IconPainter& p, const std::vector<Vec2>& pts, const Paint& fill, float rim = 5.f) {
    // The stroke is centred on the outline: a rim of 5 is drawn 10 px wide, and the fill then
    // covers the inner half. The fill must come second.
    p.StrokePolyline(pts, rim * 2.f, Ink(), true);
    p.FillPolygon(pts, fill);
}

// Here the rim is simply added to the radius: the coin's 52 with a rim of 6 reaches 58 px from the
// centre, 6 px short of the canvas edge.
void InkCircle(IconPainter& p, Vec2 c, float r, const Paint& fill, float rim = 5.f) {
    p.FillCircle(c, r + rim, Ink());
    p.FillCircle(c, r, fill);
}

// The round badge every portrait and booster sits on.
void Badge(IconPainter& p, Color ring, Color top, Color bottom) {
    // The ink disc of radius 62 leaves 2 px to the canvas edge. The ring, 6 px wide at radius 54,
    // covers 51 to 57 and so ends flush with the fill, leaving 5 px of ink outside it.
    const Vec2 c{kS / 2, kS / 2};
    p.FillCircle(c, 62, Ink());
    p.FillCircle(c, 57, Paint::Linear({0, 8}, {0, kS - 8}, top, bottom));
    p.StrokeCircle(c, 54, 6, ring);
}

// --- stick figures ---

struct Figure {
    // Joint positions on the 128 px canvas. A new joint must also join the three pointer lists
    // that move figures (Transformed, EnemyPortrait, PaintTumblingRagdoll), or it stays behind
    // when the rest moves.
    Vec2 head, neck, hip, lElbow, lHand, rElbow, rHand, lKnee, lFoot, rKnee, rFoot;
    float headRadius = 15, limb = 9;
};

// The pose punches right: the right hand reaches x = 101 while the left stays by the head at (50,
// 48).
Figure FightingStance() {
    Figure f;
    f.head = {64, 36};
    f.neck = {64, 53};
    f.hip = {62, 84};
    f.lElbow = {46, 66};
    f.lHand = {50, 48};
    f.rElbow = {82, 62};
    f.rHand = {101, 52};
    f.lKnee = {50, 100};
    f.lFoot = {40, 117};
    f.rKnee = {77, 100};
    f.rFoot = {89, 117};
    return f;
}

// Scales and turns a figure about `pivot` (degrees, clockwise on screen as y points down).
Figure Transformed(const Figure& f, Vec2 pivot, float scale, float degrees) {
    const float r = degrees * tw::Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    auto map = [&](Vec2 v) {
        Vec2 d = (v - pivot) * scale;
        return Vec2{pivot.x + d.x * cs - d.y * sn, pivot.y + d.x * sn + d.y * cs};
    };
    Figure o = f;
    for (Vec2* v : {&o.head, &o.neck, &o.hip, &o.lElbow, &o.lHand, &o.rElbow, &o.rHand, &o.lKnee,
                    &o.lFoot, &o.rKnee, &o.rFoot})
        *v = map(*v);
    // Radius and stroke width are lengths, not places: they take the scale but neither the pivot
    // nor the turn.
    o.headRadius *= scale;
    o.limb *= scale;
    return o;
}

// `rim` is the outline's colour. Its thickness is kOutline whatever the figure's scale, so a small
// figure gets a relatively heavier outline.
void DrawFigure(IconPainter& p, const Figure& f, Color limb, Color rim = Ink()) {
    const std::vector<std::vector<Vec2>> chains = {
        {f.neck, f.hip},           {f.neck, f.lElbow, f.lHand}, {f.neck, f.rElbow, f.rHand},
        {f.hip, f.lKnee, f.lFoot}, {f.hip, f.rKnee, f.rFoot},
    };
    // Every outline first, so no ink crosses a limb drawn before it.
    for (const auto& c : chains)
        p.StrokePolyline(c, f.limb + kOutline, rim);
    // A radius grows by half of what a stroke's width does: limbs go from 9 to 15 wide and the
    // head from 15 to 18 in radius, both showing 3 px of rim.
    p.FillCircle(f.head, f.headRadius + kOutline / 2, rim);
    for (const auto& c : chains)
        p.StrokePolyline(c, f.limb, limb);
    p.FillCircle(f.head, f.headRadius, limb);
}

// Offsets are laid out for a head of radius 15 and scaled by `s`. Call it after DrawFigure, whose
// head disc would cover the eyes. The angry brows drop from 9 above the head's centre at the outer
// end to 5 at the inner one, which makes the frown.
void Eyes(IconPainter& p, const Figure& f, bool angry, Color ink = Ink()) {
    const Vec2 h = f.head;
    const float s = f.headRadius / 15.f;
    p.FillCircle({h.x - 5 * s, h.y - 1 * s}, 2.6f * s, ink);
    p.FillCircle({h.x + 6 * s, h.y - 1 * s}, 2.6f * s, ink);
    if (angry) {
        p.Line({h.x - 10 * s, h.y - 9 * s}, {h.x - 2 * s, h.y - 5 * s}, 3.2f * s, ink);
        p.Line({h.x + 11 * s, h.y - 9 * s}, {h.x + 3 * s, h.y - 5 * s}, 3.2f * s, ink);
    }
}

// Shapes are given in multiples of the head's radius, so they follow a scaled head, while line
// widths stay in plain pixels. Gear is painted over the finished face, and gloves go on the hands.
void DrawHeadgear(IconPainter& p, const Figure& f, Headgear gear, Color accent) {
    const Vec2 h = f.head;
    const float r = f.headRadius;
    switch (gear) {
        case Headgear::None:
            break;
        case Headgear::Headband:
            p.Line({h.x - r, h.y - r * 0.45f}, {h.x + r, h.y - r * 0.45f}, 6, accent);
            p.Line({h.x - r * 0.9f, h.y - r * 0.45f}, {h.x - r * 1.7f, h.y + r * 0.2f}, 5, accent);
            p.Line({h.x - r * 0.9f, h.y - r * 0.45f}, {h.x - r * 1.8f, h.y - r * 0.5f}, 5, accent);
            break;
        case Headgear::Gloves:
            InkCircle(p, f.lHand, 9, accent, 3);
            InkCircle(p, f.rHand, 9, accent, 3);
            break;
        case Headgear::Cap:
            InkPolygon(p,
                       {{h.x - r, h.y - r * 0.3f},
                        {h.x - r * 0.8f, h.y - r * 1.0f},
                        {h.x, h.y - r * 1.25f},
                        {h.x + r * 0.8f, h.y - r * 1.0f},
                        {h.x + r, h.y - r * 0.3f}},
                       accent, 2.5f);
            p.Line({h.x + r * 0.3f, h.y - r * 0.35f}, {h.x + r * 1.6f, h.y - r * 0.25f}, 5, accent);
            break;
        case Headgear::Mask:
            // The band hides the eyes already painted by Eyes, and white ones are drawn on it
            // instead. Calling Eyes after this would put dark eyes back on top.
            p.FillRoundedRect({h.x - r - 1, h.y - r * 0.55f, 2 * r + 2, r * 0.7f}, 4, accent);
            p.FillCircle({h.x - 5, h.y - r * 0.2f}, 2.6f, White());
            p.FillCircle({h.x + 6, h.y - r * 0.2f}, 2.6f, White());
            break;
        case Headgear::Bandana:
            InkPolygon(
                p, {{h.x - r, h.y - r * 0.35f}, {h.x + r, h.y - r * 0.35f}, {h.x, h.y - r * 1.35f}},
                accent, 2.5f);
            p.Line({h.x + r * 0.8f, h.y - r * 0.4f}, {h.x + r * 1.7f, h.y + r * 0.1f}, 5, accent);
            break;
        case Headgear::Horns:
            InkPolygon(p,
                       {{h.x - r * 0.8f, h.y - r * 0.5f},
                        {h.x - r * 0.35f, h.y - r * 0.85f},
                        {h.x - r * 1.4f, h.y - r * 1.8f}},
                       accent, 2.5f);
            InkPolygon(p,
                       {{h.x + r * 0.8f, h.y - r * 0.5f},
                        {h.x + r * 0.35f, h.y - r * 0.85f},
                        {h.x + r * 1.4f, h.y - r * 1.8f}},
                       accent, 2.5f);
            break;
        case Headgear::Topknot:
            InkCircle(p, {h.x, h.y - r * 1.25f}, r * 0.45f, accent, 2.5f);
            p.Line({h.x - r * 0.4f, h.y - r * 0.9f}, {h.x + r * 0.4f, h.y - r * 0.9f}, 4, Ink());
            break;
        case Headgear::Spikes:
            // Each base is 0.7 r wide and the centres are 0.7 r apart, so the three bases meet
            // edge to edge. The factor 1.2 leans the outer tips outwards, to 0.84 r.
            for (float dx : {-0.7f, 0.f, 0.7f}) {
                InkPolygon(p,
                           {{h.x + (dx - 0.35f) * r, h.y - r * 0.75f},
                            {h.x + (dx + 0.35f) * r, h.y - r * 0.75f},
                            {h.x + dx * r * 1.2f, h.y - r * 1.7f}},
                           accent, 2.5f);
            }
            break;
        case Headgear::Crown:
            InkPolygon(p, CrownShape(h, r), accent, 2.5f);
            break;
    }
}

// --- weapons ---

// Coordinates along a diagonal axis: `along` from the grip's end towards the tip, `across` to
// the blade's left.
struct Axis {
    Vec2 start, dir, normal;
    Vec2 At(float along, float across) const { return start + dir * along + normal * across; }
};

// `to` gives only the direction; DrawWeapon's length decides how far the weapon reaches. With y
// down, the normal is the direction turned a quarter clockwise on screen: for one pointing up and
// right, (0.71, -0.71), it is (0.71, 0.71), down and right.
Axis MakeAxis(Vec2 from, Vec2 to) {
    Vec2 d = (to - from).Normalized();
    return {from, d, {-d.y, d.x}};
}

// Positions and widths are multiplied by `k`, but the ink rim is not: at length 96, k is about
// 0.86 and the outline is still 3 px a side. Parts are painted in order, later ones hiding the
// joints of earlier ones.
void DrawWeapon(IconPainter& p, const Axis& a, WeaponShape shape, float length) {
    const Color steel = FromHex(0xE4ECF5);
    const Color wood = FromHex(0xB9773F);
    const Color grip = FromHex(0x5A2E1A);
    const Color gold = FromHex(Palette::kGold);
    const float k = length / 112.f;  // everything below is laid out for a 112 px weapon
    auto at = [&](float along, float across) { return a.At(along * k, across * k); };
    auto shaft = [&](float from, float to, float width, Color c) {
        p.Line(at(from, 0), at(to, 0), width * k + kOutline, Ink());
        p.Line(at(from, 0), at(to, 0), width * k, c);
    };
    auto guard = [&](float along, float half) {
        p.Line(at(along, -half), at(along, half), 7 * k + kOutline, Ink());
        p.Line(at(along, -half), at(along, half), 7 * k, gold);
    };
    switch (shape) {
        case WeaponShape::Knife:
            shaft(4, 34, 11, grip);
            InkPolygon(p, {at(36, -7), at(80, -6), at(100, 0), at(80, 5), at(36, 6)}, steel, 3);
            // Drawn last to hide the seam: the grip ends at 34 and the blade starts at 36, while
            // the 7-thick guard covers 31.5 to 38.5. Both swords rely on the same order.
            guard(35, 10);
            break;
        case WeaponShape::Bat:
            InkPolygon(
                p,
                {at(2, -5), at(70, -9), at(104, -10), at(108, 0), at(104, 10), at(70, 9), at(2, 5)},
                wood, 3);
            shaft(4, 30, 11, grip);
            break;
        case WeaponShape::Sword:
            shaft(4, 26, 10, grip);
            InkCircle(p, at(3, 0), 6 * k, gold, 3);
            InkPolygon(p, {at(30, -6), at(96, -6), at(110, 0), at(96, 6), at(30, 6)}, steel, 3);
            guard(28, 16);
            break;
        case WeaponShape::GreatSword:
            shaft(2, 22, 11, grip);
            InkCircle(p, at(2, 0), 7 * k, gold, 3);
            InkPolygon(p, {at(26, -10), at(98, -9), at(114, 0), at(98, 9), at(26, 10)}, steel, 3);
            p.Line(at(30, 0), at(96, 0), 3 * k, FromHex(0xA9B6C6));
            guard(24, 20);
            break;
        case WeaponShape::Axe:
            shaft(2, 104, 9, wood);
            // The head lies on one side of the shaft only, starting at 2 across, so the axe shows
            // a single blade on the normal's side.
            InkPolygon(p, {at(72, 2), at(66, 30), at(84, 36), at(102, 30), at(98, 2)}, steel, 3);
            break;
        case WeaponShape::Spear:
            shaft(0, 92, 7, wood);
            // The tip starts at 88 and the shaft runs on to 92, so the overlap hides the shaft's
            // end; the red band then covers the joint.
            InkPolygon(p, {at(88, -9), at(104, -7), at(122, 0), at(104, 7), at(88, 9)}, steel, 3);
            p.Line(at(86, 0), at(90, 0), 12 * k, FromHex(Palette::kEnemyRing));
            break;
        case WeaponShape::Hammer:
            shaft(2, 88, 9, wood);
            InkPolygon(p, {at(78, -24), at(104, -24), at(104, 24), at(78, 24)}, steel, 3);
            p.Line(at(82, -20), at(82, 20), 3 * k, FromHex(0xA9B6C6));
            break;
    }
}

}  // namespace

tw::SpriteRef HeroPortrait(const HeroRosterEntry& hero) {
    return Cached("hero/" + std::to_string(hero.id), kIconSize, [hero](IconPainter& p) {
        Badge(p, FromHex(Palette::kHeroRing), FromHex(Palette::kDusk), FromHex(Palette::kNight));
        // Shrinks the pose about a point near the hips to fit the badge: the head's centre goes
        // from y = 36 to 76 - 40 * 0.92 = 39.2, its radius from 15 to 13.8.
        const Figure f = Transformed(FightingStance(), {64, 76}, 0.92f, 0);
        DrawFigure(p, f, FromHex(hero.tint));
        Eyes(p, f, false);
        DrawHeadgear(p, f, hero.headgear, FromHex(hero.accent));
    });
}

tw::SpriteRef EnemyPortrait(const EnemyRosterEntry& enemy) {
    return Cached("enemy/" + std::to_string(enemy.id), kIconSize, [enemy](IconPainter& p) {
        Badge(p, FromHex(Palette::kEnemyRing), FromHex(0x4A1F5C), FromHex(Palette::kNight));
        // Bigger builds fill more of the badge; the biggest still fits inside it.
        const float scale = 0.92f + (enemy.scale - 1.f) * 0.4f;
        // Enemies face the other way: the hero punches right, the enemy left.
        Figure f = FightingStance();
        // Mirrors the pose about x = 64, so the punching hand moves from 101 to 27. From here on
        // the joints named left are on the right of the screen.
        for (Vec2* v : {&f.head, &f.neck, &f.hip, &f.lElbow, &f.lHand, &f.rElbow, &f.rHand,
                        &f.lKnee, &f.lFoot, &f.rKnee, &f.rFoot})
            v->x = kS - v->x;
        // Size differences are damped to 40%: a build of 1.3 is drawn at 1.04 and one of 0.9 at
        // 0.88.
        f = Transformed(f, {64, 78}, scale, 0);
        f.limb *= std::sqrt(enemy.scale);  // heavier builds, thicker limbs
        // A dark fighter gets a light rim, so it does not melt into the badge.
        const Color tint = FromHex(enemy.tint);
        // Weighted brightness from 0 to 1. Ninja's 0x2E2E38 comes to about 0.18 and gets the light
        // rim; Berserker's 0xA93226, at about 0.33, keeps the ink. The eyes switch colour too,
        // since ink would vanish on a dark face.
        const bool dark = 0.3f * tint.r + 0.59f * tint.g + 0.11f * tint.b < 0.3f;
        DrawFigure(p, f, tint, dark ? FromHex(0xE8E4FF) : Ink());
        Eyes(p, f, true, dark ? FromHex(0xE8E4FF) : Ink());
    });
}

tw::SpriteRef Weapon(const WeaponRosterEntry& weapon) {
    return Cached("weapon/" + std::to_string(weapon.id), kIconSize, [weapon](IconPainter& p) {
        if (weapon.twin) {
            // The two axes mirror each other about x = 64 and cross at (64, 72). The second weapon
            // is painted over the first.
            DrawWeapon(p, MakeAxis({102, 110}, {20, 28}), weapon.shape, 96);
            DrawWeapon(p, MakeAxis({26, 110}, {108, 28}), weapon.shape, 96);
        } else {
            // The longest layout, the spear, has its tip at 122 units: 122 * 118 / 112 is about
            // 128.5 px along the diagonal, ending near (105, 23), still on the canvas.
            DrawWeapon(p, MakeAxis({14, 114}, {112, 16}), weapon.shape, 118);
        }
    });
}

tw::SpriteRef GoldCoin() {
    return Cached("gold", kIconSize, [](IconPainter& p) {
        const Vec2 c{64, 64};
        InkCircle(p, c, 52, Paint::Linear({0, 14}, {0, 116}, FromHex(0xFFE98A), FromHex(0xF29A12)),
                  6);
        p.StrokeCircle(c, 39, 5, FromHex(0xC77308));
        std::vector<Vec2> star;
        // Ten points 36 degrees apart, alternating between radius 26 and 11, make a five-pointed
        // star. Starting at -90 degrees puts the first point straight up, at (64, 40).
        for (int i = 0; i < 10; ++i) {
            const float ang = (-90.f + i * 36.f) * tw::Mathf::Deg2Rad;
            const float rr = i % 2 == 0 ? 26.f : 11.f;
            star.push_back({c.x + std::cos(ang) * rr, c.y + 2 + std::sin(ang) * rr});
        }
        p.FillPolygon(star, FromHex(0xFFF6C8));
        p.FillEllipse({44, 38}, {12, 6}, FromHex(0xFFFFFF, 0.55f));
    });
}

tw::SpriteRef Gem() {
    return Cached("gem", kIconSize, [](IconPainter& p) {
        const std::vector<Vec2> outline{{40, 26}, {88, 26}, {114, 54}, {64, 114}, {14, 54}};
        InkPolygon(p, outline,
                   Paint::Linear({0, 26}, {0, 114}, FromHex(0x8CF6FF), FromHex(0x2F6BFF)), 6);
        // Only the top and middle facets are filled; the side ones let the outline's gradient show
        // through. The facet lines come after the fills, which would otherwise cover half their
        // width.
        p.FillPolygon({{40, 26}, {88, 26}, {76, 54}, {52, 54}}, FromHex(0xC8FBFF));
        p.FillPolygon({{52, 54}, {76, 54}, {64, 114}}, FromHex(0x55B8FF));
        const Color facet = FromHex(0x1B3C9E);
        p.StrokePolyline({{14, 54}, {114, 54}}, 3, facet);
        p.StrokePolyline({{40, 26}, {52, 54}, {64, 114}, {76, 54}, {88, 26}}, 3, facet);
        p.FillCircle({42, 40}, 4, FromHex(0xFFFFFF, 0.9f));
    });
}

tw::SpriteRef Video() {
    return Cached("video", kIconSize, [](IconPainter& p) {
        p.FillRoundedRect({8, 22, 112, 84}, 22, Ink());
        p.FillRoundedRect({14, 28, 100, 72}, 17,
                          Paint::Linear({0, 28}, {0, 100}, FromHex(0xFF6A7E), FromHex(0xE0203F)));
        // The triangle sits right of centre by its bounds (52 to 86), but its centre of mass is at
        // x = 63.3, so it looks centred.
        InkPolygon(p, {{52, 44}, {52, 84}, {86, 64}}, White(), 3);
    });
}

tw::SpriteRef Energy() {
    return Cached("energy", kIconSize, [](IconPainter& p) {
        InkPolygon(p, {{74, 8}, {28, 72}, {58, 72}, {46, 120}, {100, 50}, {68, 50}, {86, 8}},
                   Paint::Linear({0, 8}, {0, 120}, FromHex(0xFFF27A), FromHex(0xFFB020)), 6);
    });
}

tw::SpriteRef BoosterHealth() {
    return Cached("booster1", kIconSize, [](IconPainter& p) {
        Badge(p, FromHex(0xFFFFFF), FromHex(0xFF6A7E), FromHex(0xC8193A));
        // A heart with a plus: health up.
        p.FillCircle({50, 54}, 20, White());
        p.FillCircle({78, 54}, 20, White());
        // The top corners meet the circles' outer edges: at y = 60, 6 px below their centres, a
        // radius of 20 reaches 19.1 px sideways, to about 31 and 97. Moving one part alone leaves
        // a step in the heart's outline.
        p.FillPolygon({{31, 60}, {97, 60}, {64, 98}}, White());
        p.Line({64, 52}, {64, 76}, 7, FromHex(0xE0203F));
        p.Line({52, 64}, {76, 64}, 7, FromHex(0xE0203F));
    });
}

tw::SpriteRef BoosterPower() {
    return Cached("booster2", kIconSize, [](IconPainter& p) {
        Badge(p, FromHex(0xFFFFFF), FromHex(0xFFB14D), FromHex(0xE0600F));
        // An arrow up: power up.
        p.FillPolygon({{64, 24}, {98, 62}, {76, 62}, {76, 102}, {52, 102}, {52, 62}, {30, 62}},
                      White());
    });
}

tw::SpriteRef BoosterWeapon() {
    return Cached("booster3", kIconSize, [](IconPainter& p) {
        Badge(p, FromHex(0xFFFFFF), FromHex(0x5C95FF), FromHex(0x2445C8));
        // A white sword across the badge: a weapon drops in.
        const Axis a = MakeAxis({34, 96}, {96, 34});
        // Along and across are plain pixels here, without DrawWeapon's scaling. The tip at 88
        // lands almost exactly on the axis's end, 87.7 px from its start.
        p.Line(a.At(0, 0), a.At(18, 0), 9, White());
        p.Line(a.At(20, -14), a.At(20, 14), 7, White());
        p.FillPolygon({a.At(22, -6), a.At(76, -6), a.At(88, 0), a.At(76, 6), a.At(22, 6)}, White());
    });
}

tw::SpriteRef Day7Prize() {
    return Cached("day7", kIconSize, [](IconPainter& p) {
        // A treasure chest, lid up a crack with light spilling out.
        const Color gold = FromHex(Palette::kGold);
        // The light goes first, so the chest stands in front of it. It ends at y = 26, where the
        // lid's outline begins.
        p.FillPolygon({{30, 26}, {98, 26}, {110, 14}, {18, 14}}, FromHex(0xFFE98A, 0.85f));
        p.FillRoundedRect({10, 52, 108, 66}, 10, Ink());
        p.FillRoundedRect({16, 58, 96, 54}, 6,
                          Paint::Linear({0, 58}, {0, 112}, FromHex(0xD9803A), FromHex(0x9A4A1C)));
        // The lid overlaps the body's top edge from y = 52 to 62, so it must be painted after the
        // body.
        p.FillRoundedRect({8, 26, 112, 36}, 14, Ink());
        p.FillRoundedRect({14, 32, 100, 24}, 10,
                          Paint::Linear({0, 32}, {0, 56}, FromHex(0xF0A050), FromHex(0xC0642A)));
        // Each strap runs from y = 32 to 112, from the top of the lid's face to the bottom of the
        // body's, crossing the ink between them. The lock follows, over the lid's lower edge.
        for (float x : {34.f, 94.f})
            p.FillRect({x - 5, 32, 10, 80}, gold);
        p.FillRoundedRect({52, 50, 24, 26}, 5, Ink());
        p.FillRoundedRect({56, 54, 16, 18}, 4, gold);
        p.FillCircle({64, 61}, 3, Ink());
    });
}

tw::SpriteRef XIcon() {
    return Cached("x", kIconSize, [](IconPainter& p) {
        InkCircle(p, {64, 64}, 52,
                  Paint::Linear({0, 12}, {0, 116}, FromHex(0xFF6A7E), FromHex(0xD81B3C)), 6);
        p.Line({44, 44}, {84, 84}, 16, White());
        p.Line({84, 44}, {44, 84}, 16, White());
    });
}

void PaintTumblingRagdoll(IconPainter& p, int size, uint32_t tint) {
    // Limp limbs flung out, the whole body turned as it flies.
    Figure f;
    f.head = {64, 30};
    f.neck = {62, 47};
    f.hip = {66, 80};
    f.lElbow = {38, 42};
    f.lHand = {22, 58};
    f.rElbow = {90, 36};
    f.rHand = {104, 18};
    f.lKnee = {46, 96};
    f.lFoot = {24, 104};
    f.rKnee = {88, 98};
    f.rFoot = {96, 122};
    // Dividing by 150 rather than 128 leaves a margin for the turned limbs: the 128 px layout
    // takes about 85% of `size`.
    const float scale = static_cast<float>(size) / 150.f;
    // Turns the body 28 degrees anticlockwise about the layout's centre first, then scales about
    // the origin, so that `shift` can be measured from the canvas's top-left corner.
    Figure t = Transformed(f, {64, 64}, 1, -28);
    t = Transformed(t, {0, 0}, scale, 0);
    // Centres the scaled layout and nudges it right and down by 6 layout units. At size 300 the
    // scale is 2 and the shift is 22 + 12 = 34 px.
    const Vec2 shift{(size - 128 * scale) / 2 + 6 * scale, (size - 128 * scale) / 2 + 6 * scale};
    for (Vec2* v : {&t.head, &t.neck, &t.hip, &t.lElbow, &t.lHand, &t.rElbow, &t.rHand, &t.lKnee,
                    &t.lFoot, &t.rKnee, &t.rFoot})
        *v = *v + shift;
    DrawFigure(p, t, FromHex(tint));
    // Dizzy cross eyes.
    const Vec2 h = t.head;
    // The crosses have the same centres as the dots in Eyes, and stay upright although the body is
    // turned.
    const float s = t.headRadius / 15.f;
    for (float dx : {-5.f, 6.f}) {
        p.Line({h.x + (dx - 3) * s, h.y - 4 * s}, {h.x + (dx + 3) * s, h.y + 2 * s}, 2.5f * s,
               Ink());
        p.Line({h.x + (dx + 3) * s, h.y - 4 * s}, {h.x + (dx - 3) * s, h.y + 2 * s}, 2.5f * s,
               Ink());
    }
}

tw::SpriteRef TumblingRagdoll(int size, uint32_t tint) {
    // Size and tint are both in the key because both change the picture, and both are captured by
    // value for the later painting.
    return Cached("ragdoll/" + std::to_string(size) + "/" + std::to_string(tint), size,
                  [size, tint](IconPainter& p) { PaintTumblingRagdoll(p, size, tint); });
}

}  // namespace GameIcons
