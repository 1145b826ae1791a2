/*
 * Builds the two-button claim row and the wait box, then runs the row's timing. A popup hands its
 * refs to RevealPlainClaim, which waits for DrainRing to empty the ring and then starts PopIn; a
 * click ends in Claim, which calls back with whether the prize is doubled. Nothing is stored here:
 * the popup keeps the refs, the routine and the tween.
 */
#include "game/rewards/ClaimCountdown.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/Palette.h"
#include "game/services/BehaviourLog.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupLayout.h"

namespace UI::ClaimCountdown {

Row BuildRow(tw::GameObject& panel, const RowLayout& l, std::function<void()> onX2,
             std::function<void()> onPlain) {
    using namespace PopupLayout;
    tw::GameObject& claim = tw::UiFactory::CreateNode(panel, "ClaimBtn");
    tw::UiFactory::RectOf(claim).Place({0.5f, 0.5f}, l.size, l.pos);
    tw::Image& ring = tw::UiFactory::CreateImage(claim, "Outline", Palette::FromHex(Palette::kGold),
                                                 tw::Shapes::RoundedBox(64, 64, 28));
    tw::UiFactory::RectOf(ring.gameObject()).Place({0.5f, 0.5f}, l.ringSize, {l.x2X, 0});
    ring.MakeRadialFill();
    AddButton(claim, "X2ClaimButton", "CLAIM X2", VideoColor(), {l.x2Width, kMinTouch}, {l.x2X, 0},
              std::move(onX2));
    tw::Button& plain = AddButton(claim, "NormalClaimButton", "CLAIM", GoColor(),
                                  {l.plainWidth, kMinTouch}, {l.plainX, 0}, std::move(onPlain));
    return Row{claim, ring, plain};
}

WaitBox BuildWaitBox(tw::GameObject& panel, const std::string& name, tw::Vec2 size, tw::Vec2 pos,
                     const std::string& textName, float fontSize) {
    tw::GameObject& wait = tw::UiFactory::CreateNode(panel, name);
    tw::UiFactory::RectOf(wait).Place({0.5f, 0.5f}, size, pos);
    // A dark well: the countdown's green reads on it, not on the plain lilac.
    tw::Image& back =
        tw::UiFactory::CreatePanel(wait, "Back", Palette::FromHex(Palette::kNight), 28);
    tw::UiFactory::RectOf(back.gameObject()).Stretch();
    // The text area is 40 narrower and 20 lower than the box: 660 by 180 in a box of 700 by 200.
    tw::Text& text =
        PopupLayout::AddText(wait, textName, "", fontSize, size - tw::Vec2{40, 20}, {0, 0});
    wait.SetActive(false);
    return WaitBox{wait, text};
}

tw::Routine DrainRing(tw::Ref<tw::GameObject> plain, tw::Ref<tw::Image> ring, float delay) {
    if (plain) plain->transform().SetLocalScale({0, 0});
    if (ring) ring->SetFillAmount(1);
    float elapsed = 0;
    // With a delay of 3 the fill is 0.5 after 1.5 s; a delay of 0 skips the loop and the ring
    // empties at once. The refs are tested again after each wait, as the nodes may be gone by
    // then.
    while (elapsed < delay) {
        if (ring) ring->SetFillAmount(1 - elapsed / delay);
        elapsed += tw::Time::unscaledDeltaTime();
        co_await tw::NextFrame{};
    }
    // The last fill drawn in the loop is still above zero, because elapsed passes delay between
    // two draws.
    if (ring) ring->SetFillAmount(0);
}

tw::Tween PopIn(tw::GameObject& plain, float seconds) {
    return tw::Tweens::Scale(plain.transform(), 1.f, seconds)
        .SetEase(tw::Ease::OutBounce)
        .SetUpdate(true);
}

tw::Routine RevealPlainClaim(tw::Ref<tw::GameObject> plain, tw::Ref<tw::Image> ring, float delay,
                             float popSeconds, tw::Tween& popIn) {
    co_await DrainRing(plain, ring, delay);
    if (tw::GameObject* g = plain.Get()) {
        // A pop still running from an earlier reveal would scale the same button, so it ends
        // first.
        popIn.Kill();
        popIn = PopIn(*g, popSeconds);
    }
}

void Claim(bool x2, std::string adParameter, std::function<void(bool doubled)> claim) {
    if (!x2) {
        claim(false);
        return;
    }
    QuillManager* quill = QuillManager::Instance();
    if (!quill) return;
    // The callback owns both values, since the video can end long after this call returns.
    quill->ShowRewardX2([claim = std::move(claim), adParameter = std::move(adParameter)] {
        LogBehaviour("event_open_ads", adParameter, 1);
        claim(true);
    });
}

}  // namespace UI::ClaimCountdown
