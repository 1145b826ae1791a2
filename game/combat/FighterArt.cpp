#include "game/combat/FighterArt.h"

#include <algorithm>
#include <cmath>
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

Color Shade(Color c, float k) {
    return {std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), c.a};
}

std::string SizeKey(Vec2 size) {
    return std::to_string(std::lround(size.x * 1000)) + "x" +
           std::to_string(std::lround(size.y * 1000));
}

int Pixels(float units) {
    return std::max(4, static_cast<int>(std::lround(units * FighterArt::kPixelsPerUnit)));
}

float RimPixels() {
    return FighterArt::kRim * FighterArt::kPixelsPerUnit;
}

// Lit from the top-left: a soft gradient over the fill.
Paint Lit(Color fill, float w, float h) {
    return Paint::Linear({0, 0}, {w, h}, Shade(fill, 1.15f), Shade(fill, 0.85f));
}

tw::SpriteRef Cached(const std::string& key, int w, int h,
                     const std::function<void(IconPainter&, float, float)>& paint) {
    return tw::SpriteAtlas::Shared().GetOrCreate("fighter/" + key, [&] {
        IconPainter p(w, h);
        paint(p, static_cast<float>(w), static_cast<float>(h));
        return p.ToSprite(FighterArt::kPixelsPerUnit);
    });
}

void InkCircle(IconPainter& p, Vec2 c, float r, const Paint& fill, Color rim, float width) {
    p.FillCircle(c, r, rim);
    p.FillCircle(c, std::max(0.5f, r - width), fill);
}

void InkPolygon(IconPainter& p, const std::vector<Vec2>& pts, const Paint& fill, Color rim,
                float width) {
    p.StrokePolyline(pts, width * 2, rim, true);
    p.FillPolygon(pts, fill);
}

// Face and headgear on a head of radius r centred at h (pixels, y down); `f` is the facing.
void DrawFace(IconPainter& p, Vec2 h, float r, const FighterLook& look) {
    const Color ink = look.rim;
    const float f = look.facing;
    const float s = r / 15.f;
    const Vec2 eyeNear{h.x + f * 6 * s, h.y - 1 * s}, eyeFar{h.x - f * 4 * s, h.y - 1 * s};
    if (look.headgear == Headgear::Mask) {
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
        p.Line({eyeNear.x + f * 5 * s, eyeNear.y - 7 * s},
               {eyeNear.x - f * 3 * s, eyeNear.y - 4 * s}, 2.6f * s, ink);
        p.Line({eyeFar.x - f * 4 * s, eyeFar.y - 7 * s}, {eyeFar.x + f * 3 * s, eyeFar.y - 4 * s},
               2.6f * s, ink);
    }
    // A mouth on the side it looks to.
    p.Line({h.x + f * 2 * s, h.y + 7 * s}, {h.x + f * 8 * s, h.y + (look.angry ? 6 : 8) * s},
           2.2f * s, ink);
}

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
            p.Line({h.x - r * 1.02f, h.y - r * 0.45f}, {h.x + r * 1.02f, h.y - r * 0.45f},
                   r * 0.34f, ink);
            p.Line({h.x - r, h.y - r * 0.45f}, {h.x + r, h.y - r * 0.45f}, r * 0.22f, a);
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
            for (float side : {-1.f, 1.f})
                InkPolygon(p,
                           {{h.x + side * r * 0.85f, h.y - r * 0.35f},
                            {h.x + side * r * 0.3f, h.y - r * 0.85f},
                            {h.x + side * r * 1.55f, h.y - r * 1.75f}},
                           a, ink, w);
            break;
        case Headgear::Topknot:
            InkCircle(p, {h.x, h.y - r * 1.2f}, r * 0.48f, a, ink, w);
            p.Line({h.x - r * 0.45f, h.y - r * 0.88f}, {h.x + r * 0.45f, h.y - r * 0.88f}, r * 0.2f,
                   ink);
            break;
        case Headgear::Spikes:
            for (float dx : {-0.7f, 0.f, 0.7f})
                InkPolygon(p,
                           {{h.x + (dx - 0.35f) * r, h.y - r * 0.7f},
                            {h.x + (dx + 0.35f) * r, h.y - r * 0.7f},
                            {h.x + dx * r * 1.25f, h.y - r * 1.75f}},
                           a, ink, w);
            break;
        case Headgear::Crown:
            InkPolygon(p, CrownShape(h, r),
                       Paint::Linear({0, h.y - r * 1.8f}, {0, h.y - r * 0.5f}, Color::White(), a),
                       ink, w);
            break;
    }
}

}  // namespace

namespace FighterArt {

tw::SpriteRef Limb(const FighterLook& look, Vec2 size, bool far, LimbEnd end) {
    const std::string key = look.key + "/limb/" + SizeKey(size) + (far ? "/far" : "/near") + "/" +
                            std::to_string(static_cast<int>(end));
    return Cached(key, Pixels(size.x), Pixels(size.y), [&](IconPainter& p, float w, float h) {
        const Color fill = far ? look.farFill : look.fill;
        const float rim = RimPixels();
        const float corner = w * 0.5f;
        p.FillRoundedRect({0, 0, w, h}, corner, look.rim);
        p.FillRoundedRect({rim, rim, w - 2 * rim, h - 2 * rim}, corner - rim, Lit(fill, w, h));
        if (end == LimbEnd::None) return;
        // The fist or foot: a knob at the lower end, in the accent colour for gloved heroes.
        const bool gloved = end == LimbEnd::Fist && look.headgear == Headgear::Gloves;
        const Color knob = gloved ? look.accent : Shade(fill, 0.9f);
        const Vec2 c{w * 0.5f, h - w * 0.5f};
        InkCircle(p, c, w * 0.5f, Lit(knob, w, h), look.rim, rim);
        if (end == LimbEnd::Foot)
            p.FillRoundedRect({rim, h - rim * 2.2f, w - 2 * rim, rim * 1.2f}, rim * 0.5f,
                              Shade(fill, 0.6f));
    });
}

tw::SpriteRef Torso(const FighterLook& look, Vec2 size) {
    return Cached(look.key + "/torso/" + SizeKey(size), Pixels(size.x), Pixels(size.y),
                  [&](IconPainter& p, float w, float h) {
                      const float rim = RimPixels();
                      const float corner = w * 0.42f;
                      p.FillRoundedRect({0, 0, w, h}, corner, look.rim);
                      p.FillRoundedRect({rim, rim, w - 2 * rim, h - 2 * rim}, corner - rim,
                                        Lit(look.fill, w, h));
                      // A belt in the accent colour marks the waist.
                      p.FillRect({rim, h * 0.8f, w - 2 * rim, h * 0.07f}, look.accent);
                  });
}

tw::SpriteRef Hip(const FighterLook& look, float radius) {
    const int d = Pixels(radius * 2);
    return Cached(look.key + "/hip/" + SizeKey({radius, radius}), d, d,
                  [&](IconPainter& p, float w, float) {
                      InkCircle(p, {w * 0.5f, w * 0.5f}, w * 0.5f - 0.5f, look.farFill, look.rim,
                                RimPixels());
                  });
}

tw::SpriteRef Head(const FighterLook& look, float radius) {
    const int d = Pixels(radius * kHeadCanvas);
    return Cached(
        look.key + "/head/" + SizeKey({radius, radius}), d, d, [&](IconPainter& p, float w, float) {
            const Vec2 h{w * 0.5f, w * 0.5f};
            const float r = radius * kPixelsPerUnit;
            const float rim = RimPixels();
            const Paint skin = Paint::Linear({h.x - r, h.y - r}, {h.x + r, h.y + r},
                                             Shade(look.fill, 1.15f), Shade(look.fill, 0.85f));
            switch (look.head) {
                case HeadShape::Round:
                    InkCircle(p, h, r, skin, look.rim, rim);
                    break;
                case HeadShape::Square: {
                    const tw::Rect box{h.x - r, h.y - r, 2 * r, 2 * r};
                    p.FillRoundedRect(box, r * 0.35f, look.rim);
                    p.FillRoundedRect(
                        {box.x + rim, box.y + rim, box.width - 2 * rim, box.height - 2 * rim},
                        r * 0.35f - rim, skin);
                    break;
                }
                case HeadShape::Tall:
                    p.FillEllipse(h, {r * 0.86f, r * 1.08f}, look.rim);
                    p.FillEllipse(h, {r * 0.86f - rim, r * 1.08f - rim}, skin);
                    break;
                case HeadShape::Wide:
                    p.FillEllipse(h, {r * 1.12f, r * 0.92f}, look.rim);
                    p.FillEllipse(h, {r * 1.12f - rim, r * 0.92f - rim}, skin);
                    break;
            }
            DrawFace(p, h, r, look);
            DrawHeadgear(p, h, r, look);
        });
}

}  // namespace FighterArt
