/*
 * Paints the parts of a stick figure and keeps them as sprites in the shared atlas. A public
 * function builds a text key and a canvas size and passes a drawing callback to Painted, which
 * sets up the canvas and the mapping from limb units to pixels. FeetMark goes to the atlas
 * directly, as its picture has no parameters. Whatever changes the pixels has to be part of the
 * key, or two different pictures would share one sprite.
 */
#include "game/combat/FighterArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/IconPainter.h"
#include "engine/render/SpriteAtlas.h"
#include "game/art/CrownShape.h"

using tw::Color;
using tw::IconPainter;
using tw::Paint;
using tw::Vec2;

namespace {

constexpr float kPpu = FighterArt::kPixelsPerUnit;

// Rounds to thousandths of a unit, so a key holds whole numbers: 0.24 becomes "240". Lengths that
// round to the same thousandth share a key.
std::string Milli(float units) {
    return std::to_string(std::lround(units * 1000));
}

// Six hex digits from channels in 0 to 1: {1, 0.5, 0} gives "ff8000", since 127.5 rounds up to
// 128. Alpha is not part of the key.
std::string ColorKey(Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)),
                  static_cast<int>(std::lround(c.b * 255)));
    return buf;
}

// Names a limb's geometry in the atlas: fighters of one build share their sprites.
std::string ShapeKey(const LimbStrokes& s, HeadShape head) {
    // A positive headRadius is what marks a head, here and in PaintShape. A Square head of radius
    // 0.32 gets "head1/320", so reordering HeadShape changes the keys.
    if (s.headRadius > 0)
        return "head" + std::to_string(static_cast<int>(head)) + "/" + Milli(s.headRadius);
    // The head shape stays out of a limb's key, so fighters with different heads still share arms
    // and legs.
    std::string key = "w" + Milli(s.width);
    for (const LimbStrokes::Segment& seg : s.segments)
        key += "/" + Milli(seg.a.x) + "," + Milli(seg.a.y) + "," + Milli(seg.b.x) + "," +
               Milli(seg.b.y);
    return key;
}

// The rim lies inside `r`: a full disc in the rim colour, then a smaller one of fill on top. With
// r 10 and width 3 the fill has radius 7; it stays at least half a pixel however thick the rim is.
void InkCircle(IconPainter& p, Vec2 c, float r, const Paint& fill, Color rim, float width) {
    p.FillCircle(c, r, rim);
    p.FillCircle(c, std::max(0.5f, r - width), fill);
}

// Here the rim lies outside the points, unlike in InkCircle. The stroke runs along the edge at
// twice the width, and the fill, drawn second, hides its inner half.
void InkPolygon(IconPainter& p, const std::vector<Vec2>& pts, const Paint& fill, Color rim,
                float width) {
    p.StrokePolyline(pts, width * 2, rim, true);
    p.FillPolygon(pts, fill);
}

// A canvas centred on the limb, `extent` world units each way from the centre; `paint` gets the
// mapping from the limb's frame (units, y up) to the canvas (pixels, y down).
tw::SpriteRef Painted(
    const std::string& key, Vec2 extent,
    const std::function<void(IconPainter&, const std::function<Vec2(Vec2)>&)>& paint) {
    // The lambda refers to `extent` and `paint` by reference, so it must run before this call
    // returns. The prefix sets these keys apart from other sprites in the shared atlas.
    return tw::SpriteAtlas::Shared().GetOrCreate("fighter/" + key, [&] {
        // Even sizes keep the limb's centre on the canvas's centre.
        const int w = 2 * static_cast<int>(std::ceil(extent.x * kPpu + 1));
        // The extra 1 leaves at least a pixel free at each edge for soft borders: an extent of 0.5
        // gives 64 + 1 = 65, so a canvas 130 pixels high.
        const int h = 2 * static_cast<int>(std::ceil(extent.y * kPpu + 1));
        IconPainter p(w, h);
        const Vec2 c{w * 0.5f, h * 0.5f};
        // Subtracting y turns the limb's upward axis into the canvas's downward one. On a canvas
        // of 130 by 130, {0.25, 0.25} lands on {97, 33}.
        paint(p, [c](Vec2 v) { return Vec2{c.x + v.x * kPpu, c.y - v.y * kPpu}; });
        return p.ToSprite(kPpu);
    });
}

// The strokes (or the head's shape) grown by `grow` world units, in one paint.
void PaintShape(IconPainter& p, const std::function<Vec2(Vec2)>& at, const LimbStrokes& s,
                HeadShape head, float grow, const Paint& paint) {
    const float g = grow * kPpu;
    if (s.headRadius > 0) {
        // The head is drawn round the origin of its own frame; its segments are not used.
        const Vec2 c = at({0, 0});
        const float r = s.headRadius * kPpu;
        switch (head) {
            case HeadShape::Round:
                p.FillCircle(c, r + g, paint);
                break;
            case HeadShape::Square:
                // The corner radius grows along with the sides, which keeps the band equally thick
                // round the corners.
                p.FillRoundedRect({c.x - r - g, c.y - r - g, 2 * (r + g), 2 * (r + g)},
                                  r * 0.35f + g, paint);
                break;
            case HeadShape::Tall:
                p.FillEllipse(c, {r * 0.86f + g, r * 1.08f + g}, paint);
                break;
            case HeadShape::Wide:
                p.FillEllipse(c, {r * 1.12f + g, r * 0.92f + g}, paint);
                break;
        }
        return;
    }
    // A line's width spans both of its sides, so it grows by twice `g`: the 0.06 outline is 7.68
    // pixels and widens the line by 15.36.
    for (const LimbStrokes::Segment& seg : s.segments)
        p.Line(at(seg.a), at(seg.b), s.width * kPpu + 2 * g, paint);
}

// Face and headgear on a head of radius r centred at h (pixels, y down); `f` is the facing.
void DrawFace(IconPainter& p, Vec2 h, float r, const FighterLook& look) {
    const Color ink = look.rim;
    const float f = look.facing;
    // The offsets and sizes that use `s` are written for a head 15 pixels in radius. A head of
    // 0.32 units is 40.96 pixels, which makes `s` about 2.73.
    const float s = r / 15.f;
    // The eyes sit 6 and 4 steps from the middle, both shifted towards the facing side, so the
    // head looks turned.
    const Vec2 eyeNear{h.x + f * 6 * s, h.y - 1 * s}, eyeFar{h.x - f * 4 * s, h.y - 1 * s};
    if (look.headgear == Headgear::Mask) {
        // The mask goes on before the eyes, which lie inside its band: it runs from 0.5 r above
        // the centre to 0.12 r below it. It is slightly wider than the head so no fill shows at
        // its ends.
        p.FillRoundedRect({h.x - r * 1.02f, h.y - r * 0.5f, r * 2.04f, r * 0.62f}, r * 0.2f,
                          look.accent);
        p.FillCircle(eyeNear, 2.8f * s, Color::White());
        p.FillCircle(eyeFar, 2.4f * s, Color::White());
    } else {
        p.FillCircle(eyeNear, 2.8f * s, ink);
        p.FillCircle(eyeFar, 2.4f * s, ink);
        p.FillCircle(eyeNear + Vec2{f * 0.8f * s, -0.9f * s}, 0.9f * s, Color::White());
    }
    if (look.angry) {
        // The outer end of a brow is 7 steps above the eye and the inner end 4, so both brows
        // slope down to the nose in a frown.
        p.Line({eyeNear.x + f * 5 * s, eyeNear.y - 7 * s},
               {eyeNear.x - f * 3 * s, eyeNear.y - 4 * s}, 2.6f * s, ink);
        p.Line({eyeFar.x - f * 4 * s, eyeFar.y - 7 * s}, {eyeFar.x + f * 3 * s, eyeFar.y - 4 * s},
               2.6f * s, ink);
    }
    // A mouth on the side it looks to.
    p.Line({h.x + f * 2 * s, h.y + 7 * s}, {h.x + f * 8 * s, h.y + (look.angry ? 6 : 8) * s},
           2.2f * s, ink);
}

// Offsets are multiples of `r` from the head's centre, with negative y going up. The sprite ends
// 2.2 r from the centre, half of kHeadCanvas, so headgear must stay within that or be cut off.
void DrawHeadgear(IconPainter& p, Vec2 h, float r, const FighterLook& look) {
    const Color ink = look.rim;
    const Color a = look.accent;
    const float w = std::max(2.f, r * 0.12f);  // rim width of the headgear
    const float f = look.facing;
    switch (look.headgear) {
        case Headgear::None:
        case Headgear::Gloves:  // on the fists
        case Headgear::Mask:    // on the face
            break;
        case Headgear::Headband:
            // The ink line is wider than the coloured one drawn over it, which leaves a rim of
            // 0.06 r above and below.
            p.Line({h.x - r * 1.02f, h.y - r * 0.45f}, {h.x + r * 1.02f, h.y - r * 0.45f},
                   r * 0.34f, ink);
            p.Line({h.x - r, h.y - r * 0.45f}, {h.x + r, h.y - r * 0.45f}, r * 0.22f, a);
            // Two loose ends start at the back of the head, opposite the facing, and finish 0.35 r
            // above the centre and 0.1 r below it.
            for (float dy : {0.1f, 0.55f})
                p.Line({h.x - f * r * 0.9f, h.y - r * 0.45f},
                       {h.x - f * r * 1.85f, h.y - r * 0.45f + r * dy}, r * 0.2f, a);
            break;
        case Headgear::Cap:
            InkPolygon(p,
                       {{h.x - r * 1.02f, h.y - r * 0.25f},
                        {h.x - r * 0.8f, h.y - r * 0.95f},
                        {h.x, h.y - r * 1.18f},
                        {h.x + r * 0.8f, h.y - r * 0.95f},
                        {h.x + r * 1.02f, h.y - r * 0.25f}},
                       a, ink, w);
            // The brim sticks out on the facing side. Its ink line is both thicker and 0.05 r
            // longer than the coloured one, so the tip has a rim too.
            p.Line({h.x + f * r * 0.4f, h.y - r * 0.3f}, {h.x + f * r * 1.7f, h.y - r * 0.2f},
                   r * 0.3f, ink);
            p.Line({h.x + f * r * 0.4f, h.y - r * 0.3f}, {h.x + f * r * 1.65f, h.y - r * 0.2f},
                   r * 0.18f, a);
            break;
        case Headgear::Bandana:
            InkPolygon(p,
                       {{h.x - r * 1.02f, h.y - r * 0.3f},
                        {h.x + r * 1.02f, h.y - r * 0.3f},
                        {h.x, h.y - r * 1.3f}},
                       a, ink, w);
            p.Line({h.x - f * r * 0.8f, h.y - r * 0.35f}, {h.x - f * r * 1.7f, h.y + r * 0.15f},
                   r * 0.22f, a);
            break;
        case Headgear::Horns:
            // `side` mirrors one horn to the other; the tip, at 1.55 r, lies well outside the
            // base, so the horns spread.
            for (float side : {-1.f, 1.f})
                InkPolygon(p,
                           {{h.x + side * r * 0.85f, h.y - r * 0.35f},
                            {h.x + side * r * 0.3f, h.y - r * 0.85f},
                            {h.x + side * r * 1.55f, h.y - r * 1.75f}},
                           a, ink, w);
            break;
        case Headgear::Topknot:
            // The knot comes first, as the ink line then covers the place where it meets the head.
            InkCircle(p, {h.x, h.y - r * 1.2f}, r * 0.48f, a, ink, w);
            p.Line({h.x - r * 0.45f, h.y - r * 0.88f}, {h.x + r * 0.45f, h.y - r * 0.88f}, r * 0.2f,
                   ink);
            break;
        case Headgear::Spikes:
            // A tip is moved out by 1.25 times its base's offset: the outer bases are centred at
            // 0.7 r and their tips at 0.875 r, so the spikes fan out.
            for (float dx : {-0.7f, 0.f, 0.7f})
                InkPolygon(p,
                           {{h.x + (dx - 0.35f) * r, h.y - r * 0.7f},
                            {h.x + (dx + 0.35f) * r, h.y - r * 0.7f},
                            {h.x + dx * r * 1.25f, h.y - r * 1.75f}},
                           a, ink, w);
            break;
        case Headgear::Crown:
            // The gradient runs from white above the crown to the accent at its lower part.
            InkPolygon(p, CrownShape(h, r),
                       Paint::Linear({0, h.y - r * 1.8f}, {0, h.y - r * 0.5f}, Color::White(), a),
                       ink, w);
            break;
    }
}

}  // namespace

namespace FighterArt {

// The key holds shape and colour but no fighter, so two fighters alike in both use one sprite.
tw::SpriteRef Fill(const LimbStrokes& strokes, HeadShape head, Color fill) {
    return Painted("fill/" + ShapeKey(strokes, head) + "/" + ColorKey(fill), strokes.Extent(0),
                   [&](IconPainter& p, const std::function<Vec2(Vec2)>& at) {
                       PaintShape(p, at, strokes, head, 0, fill);
                   });
}

// `grow` goes into the canvas size as well as the key, as the wider strokes need more room. The
// ink outline's key ends in "60" and the hero's band's in "130".
tw::SpriteRef Band(const LimbStrokes& strokes, HeadShape head, float grow) {
    return Painted("band/" + ShapeKey(strokes, head) + "/" + Milli(grow), strokes.Extent(grow),
                   [&](IconPainter& p, const std::function<Vec2(Vec2)>& at) {
                       PaintShape(p, at, strokes, head, grow, Color::White());
                   });
}

tw::SpriteRef Face(const FighterLook& look, float radius) {
    const float half = radius * kHeadCanvas * 0.5f;
    return Painted(look.key + "/face/" + Milli(radius), {half, half},
                   [&](IconPainter& p, const std::function<Vec2(Vec2)>& at) {
                       const Vec2 h = at({0, 0});
                       const float r = radius * kPpu;
                       // The face goes first, so headgear that overlaps it lies on top.
                       DrawFace(p, h, r, look);
                       DrawHeadgear(p, h, r, look);
                   });
}

// Only the fist is drawn, on a canvas that shares the forearm's centre. Extent(0) already covers
// half the stroke's width, so the growth is what the fist adds: a width of 0.2 gives a knob of
// 0.16 and a growth of 0.16 - 0.1 + 0.06 = 0.12.
tw::SpriteRef Glove(const FighterLook& look, const LimbStrokes& forearm) {
    const float knob = forearm.width * 0.8f;
    return Painted(look.key + "/glove/" + ShapeKey(forearm, look.head),
                   forearm.Extent(knob - forearm.width * 0.5f + kOutline),
                   [&](IconPainter& p, const std::function<Vec2(Vec2)>& at) {
                       // Without strokes there is no end to put the fist on, and back() on an
                       // empty vector is undefined; the sprite stays blank.
                       if (forearm.segments.empty()) return;
                       const Vec2 fist = at(forearm.segments.back().b);
                       // InkCircle takes its rim from the inside, so adding kOutline here leaves
                       // the coloured disc with a radius of exactly `knob`.
                       InkCircle(p, fist, (knob + kOutline) * kPpu, look.accent, look.rim,
                                 kOutline * kPpu);
                   });
}

tw::SpriteRef FeetMark() {
    return tw::SpriteAtlas::Shared().GetOrCreate("fighter/feetmark", [] {
        const int w = static_cast<int>(kFeetMarkWidth * kPpu);
        const int h = static_cast<int>(kFeetMarkHeight * kPpu);
        IconPainter p(w, h);
        const Vec2 c{w * 0.5f, h * 0.5f};
        // `ring` is half the ring's thickness. The canvas is 153 by 40 pixels, so it is 6.4 and
        // the radii are 70.1 and 13.6; the stroke, 12.8 wide, then just reaches the canvas's
        // edges.
        const float ring = h * 0.16f;
        const Vec2 radii{c.x - ring, c.y - ring};
        p.FillEllipse(c, radii, Color{1, 1, 1, 0.28f});
        std::vector<Vec2> rim;
        constexpr int kSteps = 64;
        // The last point stops one step short of the first, as the stroke closes the loop itself.
        for (int i = 0; i < kSteps; ++i) {
            const float a = tw::Mathf::PI * 2 * i / kSteps;
            rim.push_back({c.x + radii.x * std::cos(a), c.y + radii.y * std::sin(a)});
        }
        p.StrokePolyline(rim, ring * 2, Color::White(), true);
        return p.ToSprite(kPpu);
    });
}

}  // namespace FighterArt
