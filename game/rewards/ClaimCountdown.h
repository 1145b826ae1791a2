#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"

namespace tw {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace tw

namespace UI {

// The claim of the reward popups: a doubled claim for a video inside a ring that drains for a few
// seconds, and only then the plain claim popping in beside it, so the video is offered first.
namespace ClaimCountdown {

// Where the claim row sits on its panel; the buttons are placed from the row's centre.
struct RowLayout {
    tw::Vec2 size, pos;
    tw::Vec2 ringSize;
    float x2Width = 0, x2X = 0;
    float plainWidth = 0, plainX = 0;
};

struct Row {
    tw::GameObject& root;  // "ClaimBtn"
    tw::Image& ring;       // "Outline", a radial fill
    tw::Button& plain;     // "NormalClaimButton"
};

Row BuildRow(tw::GameObject& panel, const RowLayout& layout, std::function<void()> onX2,
             std::function<void()> onPlain);

// The box shown while the reward is not ready (hidden at first): child `name` of `panel`, its
// text child `textName`.
struct WaitBox {
    tw::GameObject& root;
    tw::Text& text;
};
WaitBox BuildWaitBox(tw::GameObject& panel, const std::string& name, tw::Vec2 size, tw::Vec2 pos,
                     const std::string& textName, float fontSize);

// Hides the plain claim and drains the ring over `delay` seconds of real time (the popup also
// counts while a match is paused).
tw::Routine DrainRing(tw::Ref<tw::GameObject> plain, tw::Ref<tw::Image> ring, float delay);

// The plain claim's entrance once the ring is empty.
tw::Tween PopIn(tw::GameObject& plain, float seconds);

// DrainRing, then the plain claim pops in over `popSeconds` as `popIn` (the popup's own tween,
// killed first); a routine of the popup that holds `popIn`.
tw::Routine RevealPlainClaim(tw::Ref<tw::GameObject> plain, tw::Ref<tw::Image> ring, float delay,
                             float popSeconds, tw::Tween& popIn);

// A claim: the plain one at once, the doubled one once a rewarded video has been watched to its
// end (then logged as "event_open_ads" with `adParameter` = 1). Nothing without the ads manager
// or a video. `claim` hears whether the prize is doubled and must hold its popup through a Ref.
void Claim(bool x2, std::string adParameter, std::function<void(bool doubled)> claim);

}  // namespace ClaimCountdown
}  // namespace UI
