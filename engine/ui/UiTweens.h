#pragma once
#include "engine/core/Tween.h"

namespace tw {

class CanvasGroup;
class Graphic;
class Image;

// UI tweens on the core's generic tweens; chain options (ease, real time, loops...) as usual.
namespace UiTweens {
// A canvas group's alpha.
Tween Fade(CanvasGroup& group, float endAlpha, float duration);
// A graphic's colour alpha only.
Tween Fade(Graphic& graphic, float endAlpha, float duration);
Tween Color(Graphic& graphic, tw::Color end, float duration);
// An image's fill amount.
Tween Fill(Image& image, float endAmount, float duration);
}  // namespace UiTweens

}  // namespace tw
