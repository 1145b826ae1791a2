#pragma once
#include "engine/core/Tween.h"

namespace tw {

class SpriteRenderer;

// Tweens of a sprite renderer's colour, built on the core's generic tweens.
namespace SpriteTweens {
Tween Color(SpriteRenderer& sprite, tw::Color end, float duration);
Tween Fade(SpriteRenderer& sprite, float endAlpha, float duration);
}  // namespace SpriteTweens

}  // namespace tw
