#include "game/combat/LimbStrokes.h"

#include <algorithm>
#include <cmath>

#include "game/combat/FighterDefinition.h"

using tw::Vec2;

namespace {

// Fill widths of the strokes, in world units on a standard fighter: the arms and legs about
// three quarters of their colliders' width, the spine a little bolder. With the outline they
// come to about the colliders' width, so contacts happen where the figure is drawn.
constexpr float kArmStroke = 0.18f;
constexpr float kLegStroke = 0.2f;
constexpr float kSpineStroke = 0.24f;
float StrokeWidth(BodyType type) {
    switch (type) {
        case BodyType::Body:
            return kSpineStroke;
        case BodyType::UpArm:
        case BodyType::DownArm:
            return kArmStroke;
        default:
            return kLegStroke;
    }
}

const LimbLayout* FirstChild(const LimbLayout& limb, BodyType type) {
    for (const LimbLayout& other : FighterDefinition::kLimbs)
        if (other.parent == limb.name && other.type == type) return &other;
    return nullptr;
}

}  // namespace

LimbStrokes LimbStrokes::Of(const LimbLayout& limb, float scale) {
    LimbStrokes s;
    if (limb.type == BodyType::Head) {
        s.headRadius = limb.size.y * scale;
        return s;
    }
    s.width = StrokeWidth(limb.type) * scale;
    auto local = [&](Vec2 p) { return (p - limb.center) * scale; };
    auto add = [&](Vec2 a, Vec2 b) { s.segments.push_back({local(a), local(b)}); };
    if (limb.type == BodyType::Body) {
        // The spine from the hip up to the neck, a bar across the shoulders and one across the
        // hips, where the arms and legs hang.
        if (const LimbLayout* head = FirstChild(limb, BodyType::Head)) add(limb.pin, head->pin);
        for (BodyType side : {BodyType::UpArm, BodyType::UpLeg}) {
            Vec2 lo{1e9f, 0}, hi{-1e9f, 0};
            for (const LimbLayout& other : FighterDefinition::kLimbs) {
                if (other.parent != limb.name || other.type != side) continue;
                if (other.pin.x < lo.x) lo = other.pin;
                if (other.pin.x > hi.x) hi = other.pin;
            }
            if (lo.x < hi.x) add(lo, hi);
        }
        return s;
    }
    // An arm or leg: from its hinge to the next limb's hinge, or, at the end of the chain, to the
    // far end of its collider (the fist or the foot).
    for (const LimbLayout& other : FighterDefinition::kLimbs) {
        if (other.parent == limb.name) {
            add(limb.pin, other.pin);
            return s;
        }
    }
    const Vec2 away = (limb.center - limb.pin).Normalized();
    const float reach = limb.size.y * 0.5f - s.width * 0.5f / scale;
    add(limb.pin, limb.center + away * std::max(0.f, reach));
    return s;
}

Vec2 LimbStrokes::Extent(float grow) const {
    if (headRadius > 0) return Vec2{headRadius, headRadius} * 1.15f + Vec2{grow, grow};
    Vec2 e;
    for (const Segment& seg : segments)
        for (Vec2 p : {seg.a, seg.b})
            e = {std::max(e.x, std::fabs(p.x)), std::max(e.y, std::fabs(p.y))};
    const float r = width * 0.5f + grow;
    return {e.x + r, e.y + r};
}
