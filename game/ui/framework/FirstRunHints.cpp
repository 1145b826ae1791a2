/*
 * Shows a new player a swinging hand over each joystick and a timed tip at the top of the screen,
 * until each hint has been seen once. Attach is the way in: it reads the two saved flags and
 * builds only the hints still due. From there they end separately: Update removes the hands at the
 * first real drag, and the routine begun by Start removes the tip after a fixed time. Each ending
 * saves its own flag, which keeps that hint away from later calls to Attach.
 */
#include "game/ui/framework/FirstRunHints.h"

#include "engine/core/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/IconPainter.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/Palette.h"

namespace UI {

namespace {

// A steering below this is a thumb resting, not a drag.
constexpr float kDragLength = 0.2f;
constexpr tw::Vec2 kHandSize{170, 170};
// Under the bars and the level bar at the top, over the arena's upper part.
constexpr tw::Vec2 kTipSize{1200, 90};
// Counted from the canvas's top edge, where BuildTip anchors the tip, so negative is down.
constexpr float kTipY = -320;

// A pointing hand, painted once per run like the game's other icons.
tw::SpriteRef HandSprite() {
    // Static, so the sprite is kept for the rest of the run and both hands share it.
    static tw::SpriteRef cache;
    if (cache) return cache;
    tw::IconPainter p(128, 128);
    const tw::Color ink = Palette::FromHex(Palette::kInk);
    const tw::Color skin = tw::Color::White();
    auto hand = [&](const tw::Color& c, float grow) {
        p.Line({62, 16}, {62, 70}, 22 + grow, c);  // the pointing finger
        p.FillRoundedRect({40 - grow / 2, 58 - grow / 2, 54 + grow, 56 + grow}, 20, c);  // palm
        p.Line({44, 78}, {28, 60}, 16 + grow, c);  // the thumb
    };
    // The ink shape goes first and is 10 larger across, so the skin shape painted over it leaves
    // an outline 5 wide on each side: the finger is 32 wide in ink and 22 in skin.
    hand(ink, 10);
    hand(skin, 0);
    p.FillCircle({62, 16}, 6, Palette::FromHex(Palette::kHeroRing));
    cache = p.ToSprite();
    return cache;
}

bool Dragging(const tw::Ref<tw::FloatingJoystick>& stick) {
    const tw::FloatingJoystick* s = stick.Get();
    if (!s || !s->gameObject().activeInHierarchy()) return false;
    const tw::Vec2 d = s->Direction();
    // Squared lengths are compared, which saves a square root: (0.15, 0.15) gives 0.045 and passes
    // the 0.04 limit, (0.1, 0.1) gives 0.02 and doesn't.
    return d.x * d.x + d.y * d.y >= kDragLength * kDragLength;
}

bool ShownIn(const tw::Ref<tw::GameObject>& g) {
    const tw::GameObject* o = g.Get();
    return o && o->activeInHierarchy();
}

}  // namespace

bool FirstRunHints::SteerDone() {
    // A key that was never saved reads as 0, so a new player counts as not done.
    return tw::PlayerPrefs::GetInt(kSteerKey, 0) != 0;
}

bool FirstRunHints::TipDone() {
    return tw::PlayerPrefs::GetInt(kTipKey, 0) != 0;
}

void FirstRunHints::Attach(tw::GameObject& canvas, const tw::Ref<tw::FloatingJoystick>& left,
                           const tw::Ref<tw::FloatingJoystick>& right) {
    if (SteerDone() && TipDone()) return;
    FirstRunHints& hints = canvas.AddComponent<FirstRunHints>();
    hints.left_ = left;
    hints.right_ = right;
    if (!SteerDone()) {
        // A missing stick just gets no hand. With neither hand built, Update returns at once and
        // the steering flag stays unset.
        if (tw::FloatingJoystick* l = left.Get()) hints.leftHand_ = &hints.BuildHand(*l);
        if (tw::FloatingJoystick* r = right.Get()) hints.rightHand_ = &hints.BuildHand(*r);
    }
    if (!TipDone()) hints.BuildTip(canvas);
}

tw::GameObject& FirstRunHints::BuildHand(tw::FloatingJoystick& stick) {
    // A child of the stick, so it is hidden whenever the stick is. The node holds both hand and
    // text, and returning it lets Update remove the two with one Destroy.
    tw::GameObject& node = tw::UiFactory::CreateNode(stick.gameObject(), "SteerHint");
    tw::UiFactory::RectOf(node).Place({0.4f, 0.4f}, {560, 260});
    tw::Image& hand = tw::UiFactory::CreateImage(node, "Hand", tw::Color::White(), HandSprite());
    // The hint lies over the stick and must not take the touches meant for it.
    hand.SetRaycastTarget(false);
    hand.SetPreserveAspect(true);
    tw::UiFactory::RectOf(hand.gameObject()).Place({0.5f, 0.5f}, kHandSize, {-60, 40});
    // The hand drags to the right and back, over and over, on real time.
    tw::Tweens::LocalMoveX(hand.transform(), 60, 0.9f)
        .SetEase(tw::Ease::InOutSine)
        .SetLoops(-1, tw::LoopType::Yoyo)
        .SetUpdate(true);
    tw::Text& text = tw::UiFactory::CreateText(node, "Text", kSteerText, 40);
    text.SetRaycastTarget(false);
    tw::UiFactory::RectOf(text.gameObject()).Place({0.5f, 0}, {560, 60}, {0, 30});
    return node;
}

void FirstRunHints::BuildTip(tw::GameObject& canvas) {
    tw::Image& pill =
        tw::UiFactory::CreatePanel(canvas, "FightTip", Palette::FromHex(Palette::kInk, 0.85f), 36);
    pill.SetRaycastTarget(false);
    tw::UiFactory::RectOf(pill.gameObject()).Place({0.5f, 1}, kTipSize, {0, kTipY});
    tw::Text& text = tw::UiFactory::CreateText(pill.gameObject(), "Text", kTipText, 44,
                                               Palette::FromHex(Palette::kGold));
    text.SetRaycastTarget(false);
    // The text may shrink from 44 down to 26 to fit inside the pill.
    text.SetBestFit(true, 26, 44);
    tw::UiFactory::RectOf(text.gameObject()).Stretch(30, 6, 30, 6);
    tip_ = &pill.gameObject();
}

void FirstRunHints::Start() {
    // Needs tip_ already set by Attach; without a tip no timer runs.
    if (tip_) StartRoutine(TipLater());
}

tw::Routine FirstRunHints::TipLater() {
    // Real time: a paused first match still ends the tip, and the tip counts as seen.
    co_await tw::WaitForSecondsRealtime{kTipSeconds};
    // The tip may already be gone by now, but the flag is saved either way. A run that ends during
    // the wait saves nothing, so the tip shows again next time.
    if (tw::GameObject* tip = tip_.Get()) tw::Destroy(*tip);
    tw::PlayerPrefs::SetInt(kTipKey, 1);
}

void FirstRunHints::Update() {
    if (!leftHand_ && !rightHand_) return;
    if (!Dragging(left_) && !Dragging(right_)) return;
    // A drag on either stick ends both hands. Clearing the references makes the next Update stop
    // at its first check, so the flag is written once.
    for (tw::Ref<tw::GameObject>* hand : {&leftHand_, &rightHand_}) {
        if (tw::GameObject* g = hand->Get()) tw::Destroy(*g);
        *hand = {};
    }
    tw::PlayerPrefs::SetInt(kSteerKey, 1);
}

bool FirstRunHints::handShown() const {
    // A hand under an inactive stick counts as not shown, though it still exists.
    return ShownIn(leftHand_) || ShownIn(rightHand_);
}

bool FirstRunHints::tipShown() const {
    return ShownIn(tip_);
}

}  // namespace UI
