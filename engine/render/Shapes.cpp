/*
 * Builds sprites of plain shapes from a few numbers. Each function writes its inputs into a text
 * key and asks the shared atlas for that key, so a repeated request returns the sprite already
 * cached. On a miss, the outer lambda runs inside the call and passes a second lambda, holding the
 * drawing itself, to a Deferred factory. SoftCircle computes its own pixels for Sprite::Deferred,
 * while the other shapes draw through IconPainter. An input that changes the picture has to be in
 * the key, or two different shapes would share one sprite.
 */
#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/IconPainter.h"

namespace tw {

namespace {
std::string ColorKey(Color c) {
    char buf[48];
    // Three decimals decide what counts as the same colour: channels of 0.5001 and 0.5004 both
    // print as 0.500 and so share a cached sprite.
    std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.3f", c.r, c.g, c.b, c.a);
    return buf;
}
std::string Num(float v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}
}  // namespace

namespace Shapes {

SpriteRef Circle(int d, Color color, float ppu) {
    std::string key = "circle:" + std::to_string(d) + ":" + ColorKey(color) + ":" + Num(ppu);
    return SpriteAtlas::Shared().GetOrCreate(key, [&] {
        // The inner lambda copies its values because it can run after this function has returned;
        // the outer one may hold references, since GetOrCreate calls it before returning.
        return IconPainter::Deferred(d, d,
                                     [=](IconPainter& p) {
                                         // The half pixel taken off the radius keeps the edge
                                         // inside the canvas: with d 64 the disc is centred on 32
                                         // and spans 0.5 to 63.5.
                                         p.FillCircle({d * 0.5f, d * 0.5f}, d * 0.5f - 0.5f, color);
                                     },
                                     ppu, {0.5f, 0.5f});
    });
}

SpriteRef Ring(int d, float thickness, Color color, float ppu) {
    std::string key =
        "ring:" + std::to_string(d) + ":" + Num(thickness) + ":" + ColorKey(color) + ":" + Num(ppu);
    return SpriteAtlas::Shared().GetOrCreate(key, [&] {
        return IconPainter::Deferred(d, d,
                                     [=](IconPainter& p) {
                                         // The radius is that of the stroke's middle line. With d
                                         // 64 and thickness 4 it is 29.5, so the band runs from
                                         // 27.5 to 31.5, the same outer edge as Circle.
                                         p.StrokeCircle({d * 0.5f, d * 0.5f},
                                                        d * 0.5f - thickness * 0.5f - 0.5f,
                                                        thickness, color);
                                     },
                                     ppu, {0.5f, 0.5f});
    });
}

SpriteRef SoftCircle(int d, float ppu) {
    std::string key = "soft:" + std::to_string(d) + ":" + Num(ppu);
    return SpriteAtlas::Shared().GetOrCreate(key, [&] {
        // Raised before the inner lambda copies it, so the division by r and the buffer size never
        // see zero.
        d = std::max(d, 1);
        return Sprite::Deferred(
            d, d,
            [d] {
                std::vector<uint32_t> px(static_cast<size_t>(d) * d);
                float r = d * 0.5f;
                // One quarter, mirrored: a pixel centre's offsets from the middle are exact
                // halves, so the mirrored pixel's are the same numbers negated.
                const int half = (d + 1) / 2;
                for (int y = 0; y < half; ++y)
                    for (int x = 0; x < half; ++x) {
                        float dist = Vec2::Distance({x + 0.5f, y + 0.5f}, {r, r}) / r;
                        float a = Mathf::Clamp01(1 - dist);
                        // Smoothstep flattens the falloff at both ends. With d 4, a pixel next to
                        // the middle has dist 0.354, a goes from 0.646 to 0.713, and the stored
                        // alpha is 182.
                        a = a * a * (3 - 2 * a);
                        const uint32_t p =
                            PackPixel(255, 255, 255, static_cast<uint8_t>(std::lround(a * 255)));
                        const size_t top = static_cast<size_t>(y) * d,
                                     bottom = static_cast<size_t>(d - 1 - y) * d;
                        // For an odd d the middle row and column mirror onto themselves: with d 5,
                        // half is 3 and x = 2 writes index 2 twice with the same value.
                        px[top + x] = px[top + (d - 1 - x)] = p;
                        px[bottom + x] = px[bottom + (d - 1 - x)] = p;
                    }
                return px;
            },
            ppu);
    });
}

SpriteRef Capsule(int w, int h, Color color, float ppu) {
    std::string key = "capsule:" + std::to_string(w) + "x" + std::to_string(h) + ":" +
                      ColorKey(color) + ":" + Num(ppu);
    return SpriteAtlas::Shared().GetOrCreate(key, [&] {
        float cap = std::min(w, h) * 0.5f;
        // Only the long axis is sliced, so the round ends keep their shape while the middle
        // stretches. A 40x16 capsule gets 8 left and right, leaving 24 pixels between them.
        SpriteBorder b = w >= h ? SpriteBorder{cap, 0, cap, 0} : SpriteBorder{0, cap, 0, cap};
        return IconPainter::Deferred(
            w, h,
            [=](IconPainter& p) {
                p.FillRoundedRect({0.5f, 0.5f, w - 1.f, h - 1.f}, std::min(w, h) * 0.5f, color);
            },
            ppu, {0.5f, 0.5f}, b);
    });
}

SpriteRef RoundedBox(int w, int h, float radius, Color color, float ppu) {
    std::string key = "rbox:" + std::to_string(w) + "x" + std::to_string(h) + ":" + Num(radius) +
                      ":" + ColorKey(color) + ":" + Num(ppu);
    return SpriteAtlas::Shared().GetOrCreate(key, [&] {
        // One pixel more than the radius covers the half-pixel inset of the box. The cap at half
        // the short side stops opposite borders from overlapping: radius 8 gives 9 in a 32x32 box
        // but 6 in a 12x12 one.
        float b = std::min(radius + 1, std::min(w, h) * 0.5f);
        return IconPainter::Deferred(
            w, h,
            [=](IconPainter& p) {
                p.FillRoundedRect({0.5f, 0.5f, w - 1.f, h - 1.f}, radius, color);
            },
            ppu, {0.5f, 0.5f}, {b, b, b, b});
    });
}

SpriteRef RoundedFrame(int w, int h, float radius, float thickness, Color color, float ppu) {
    std::string key = "rframe:" + std::to_string(w) + "x" + std::to_string(h) + ":" + Num(radius) +
                      ":" + Num(thickness) + ":" + ColorKey(color) + ":" + Num(ppu);
    return SpriteAtlas::Shared().GetOrCreate(key, [&] {
        // Insets the stroke's middle line so that its outer edge lies half a pixel inside the
        // canvas: thickness 4 gives 2.5, and the line covers 0.5 to 4.5.
        float in = thickness * 0.5f + 0.5f;
        float b = std::min(radius + thickness + 1, std::min(w, h) * 0.5f);
        return IconPainter::Deferred(
            w, h,
            [=](IconPainter& p) {
                p.StrokeRoundedRect({in, in, w - 2 * in, h - 2 * in}, radius, thickness, color);
            },
            ppu, {0.5f, 0.5f}, {b, b, b, b});
    });
}

SpriteRef Polygon(const std::string& key, int w, int h, const std::vector<Vec2>& points,
                  Color color, float ppu) {
    // Only the caller's key identifies the sprite; size, points, colour and scale are not added. A
    // second call with the same key gets the first sprite whatever else it passes, so callers must
    // work anything that varies into the key.
    return SpriteAtlas::Shared().GetOrCreate("poly:" + key, [&] {
        return IconPainter::Deferred(w, h, [=](IconPainter& p) { p.FillPolygon(points, color); },
                                     ppu, {0.5f, 0.5f});
    });
}

SpriteRef RegularPolygon(int sides, int d, float rotationDeg, Color color, float ppu) {
    std::string key = "ngon:" + std::to_string(sides) + ":" + std::to_string(d) + ":" +
                      Num(rotationDeg) + ":" + ColorKey(color) + ":" + Num(ppu);
    return SpriteAtlas::Shared().GetOrCreate(key, [&] {
        std::vector<Vec2> pts;
        float r = d * 0.5f - 1;
        for (int i = 0; i < sides; ++i) {
            // The added 90 degrees puts the first corner at the top when rotationDeg is 0, and the
            // sine is subtracted below because y grows downwards. With 3 sides and d 20, r is 9
            // and the corners are about (10, 1), (2.2, 14.5) and (17.8, 14.5).
            float a = (rotationDeg + 90 + 360.f * i / sides) * Mathf::Deg2Rad;
            pts.push_back({d * 0.5f + std::cos(a) * r, d * 0.5f - std::sin(a) * r});
        }
        return IconPainter::Deferred(
            d, d, [pts, color](IconPainter& p) { p.FillPolygon(pts, color); }, ppu);
    });
}

SpriteRef Gradient(int w, int h, Color top, Color bottom, float ppu) {
    std::string key = "grad:" + std::to_string(w) + "x" + std::to_string(h) + ":" + ColorKey(top) +
                      ":" + ColorKey(bottom) + ":" + Num(ppu);
    return SpriteAtlas::Shared().GetOrCreate(key, [&] {
        return IconPainter::Deferred(
            w, h,
            [=](IconPainter& p) {
                p.FillRect({0, 0, static_cast<float>(w), static_cast<float>(h)},
                           Paint::Linear({0, 0}, {0, static_cast<float>(h)}, top, bottom));
            },
            ppu);
    });
}

}  // namespace Shapes
}  // namespace tw
