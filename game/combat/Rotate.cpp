/*
 * Scales the width saved on the first frame, not the current one, so the cosine never compounds.
 * At 180 degrees the factor is -1, which mirrors the object.
 */
#include "game/combat/Rotate.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Rotate::Start() {
    angle = {0, transform().localRotation()};
    baseScale_ = transform().localScale();
}

void Rotate::Update() {
    angle.x = std::fmod(angle.x + tw::Time::deltaTime() * kDegreesPerSecond, 360.f);
    const float c = tw::Mathf::Cos(angle.x * tw::Mathf::Deg2Rad);
    transform().SetLocalScale({baseScale_.x * c, baseScale_.y});
    transform().SetLocalRotation(angle.y);
}
