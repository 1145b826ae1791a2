/*
 * Turns a prize drawn by percent into a hub rotation that ends with that slot at the arrow. Start
 * loads the rows and builds the slots; Spin starts SpinRoutine, which draws the slot and works out
 * the angle to cover. The routine and LateUpdate then form a loop through `speed`: the routine
 * sets it to the angle still to go, LateUpdate turns the hub by a smoothed copy of it, and the
 * routine measures the turn made and subtracts it.
 */
#include "game/rewards/LuckyWheel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataGameManager.h"
#include "game/rewards/SpinItem.h"

namespace UI {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.f;

// Angles grow counter-clockwise from straight up: 90 degrees gives {-1, 0}, pointing left.
tw::Vec2 UpOf(float degrees) {
    return {-tw::Mathf::Sin(degrees * kDeg), tw::Mathf::Cos(degrees * kDeg)};
}
tw::Vec2 RightOf(float degrees) {
    return {tw::Mathf::Cos(degrees * kDeg), tw::Mathf::Sin(degrees * kDeg)};
}
float Dot(tw::Vec2 a, tw::Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// The unsigned angle between two unit vectors, in degrees.
float Between(tw::Vec2 a, tw::Vec2 b) {
    // Rounding can push the dot product just past 1, where the arc cosine is undefined, hence the
    // clamp.
    return tw::Mathf::Acos(std::clamp(Dot(a, b), -1.f, 1.f)) / kDeg;
}

}  // namespace

int LuckyWheel::PickSlot(const std::vector<SpinDataSave>& rows, int r) {
    int sum = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        sum += rows[i].percent;
        // With percents 10, 20 and 70, r = 9 picks slot 0 and r = 10 picks slot 1, since 10 > 10
        // fails and 30 > 10 holds.
        if (sum > r) return static_cast<int>(i);
    }
    return 0;
}

int LuckyWheel::CounterClockwiseDegrees(tw::Vec2 from, tw::Vec2 to, tw::Vec2 fromRight) {
    int b;
    // Between tells no side, so fromRight does. A target on the right lies more than half a turn
    // away counter-clockwise, so the angle to its opposite is taken and 180 added: from {0, 1} to
    // {1, 0} is 90 + 180 = 270.
    if (Dot(to, fromRight) <= 0)
        b = static_cast<int>(std::lround(Between(from, to)));
    else
        b = static_cast<int>(std::lround(Between(from, tw::Vec2{-to.x, -to.y}))) + 180;
    // Rounding can give 180 + 180 = 360, which folds back to 0.
    return b % 360;
}

bool LuckyWheel::Spin(GetRewardDelegate getReward) {
    if (isSpining_) return false;
    GetRewardCallback = std::move(getReward);
    // Set here, not in the routine's first step, so a second request in this frame is refused.
    isSpining_ = true;
    StartRoutine(SpinRoutine());
    return true;
}

void LuckyWheel::Start() {
    // Rows handed in before the first frame (a tool's own wheel) are kept.
    if (DataGameManager* data = DataGameManager::InstanceIfExists(); data && datas.empty())
        datas = data->GetSpinDataWithType(spinType == Type::Lucky ? 1 : 2);
    BuildSlots();
}

void LuckyWheel::BuildSlots() {
    tw::Transform* hub = pivot.Get();
    if (!hub || ItemCount <= 0) return;
    // Whole degrees: seven slots are 51 degrees apart.
    const int step = 360 / ItemCount;
    for (int i = 0; i < ItemCount; ++i) {
        // The half step centres each slot in its sector: eight slots stand at 22.5, 67.5, 112.5
        // degrees and so on.
        const float a = static_cast<float>(step) / 2 + static_cast<float>(step * i);
        tw::GameObject& go =
            hub->gameObject().CreateChild<tw::RectTransform>("Slot" + std::to_string(i));
        // Clockwise from the top, in the hub's own frame (the hub rests unturned when built).
        const tw::Vec2 at{tw::Mathf::Sin(a * kDeg) * adjusted, tw::Mathf::Cos(a * kDeg) * adjusted};
        if (auto* rt = dynamic_cast<tw::RectTransform*>(&go.transform())) {
            rt->Place({0.5f, 0.5f}, rt->sizeDelta(), at);
        } else {
            go.transform().SetLocalPosition(at);
        }
        // `a` runs clockwise while rotation runs counter-clockwise; the minus makes the slot's up
        // direction point away from the hub, which SpinRoutine relies on to aim.
        go.transform().SetLocalRotation(-a);
        go.transform().SetLocalScale({1, 1});
        if (slotTemplate) slotTemplate(go);
        SpinItem* item = go.GetComponent<SpinItem>();
        // Stored even when null, so that an index means the same slot here as in datas.
        slots.emplace_back(item);
        if (!item || static_cast<size_t>(i) >= datas.size()) continue;
        const SpinDataSave& row = datas[static_cast<size_t>(i)];
        if (row.gold != 0)
            item->Setup(spritesHolder.Gold, row.gold);
        else if (row.gem != 0)
            item->Setup(spritesHolder.Gem, row.gem);
        else
            item->Setup(spritesHolder.Gold, 1);
    }
}

int LuckyWheel::Rand() const {
    return PickSlot(datas, tw::Random::Shared().Range(0, 100));
}

tw::Vec2 LuckyWheel::SlotUp(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= slots.size() || !slots[static_cast<size_t>(i)])
        return {0, 1};
    return UpOf(slots[static_cast<size_t>(i)]->transform().rotation());
}

tw::Routine LuckyWheel::SpinRoutine() {
    const int i = Rand();
    const float arrowDeg = arrow ? arrow->rotation() : 0.f;
    const float slotDeg = (static_cast<size_t>(i) < slots.size() && slots[static_cast<size_t>(i)])
                              ? slots[static_cast<size_t>(i)]->transform().rotation()
                              : 0.f;
    const int b = CounterClockwiseDegrees(UpOf(slotDeg), UpOf(arrowDeg), RightOf(slotDeg));
    // With b = 90 this is 3690 degrees, which is also the first speed in degrees per second.
    float remaining = static_cast<float>(b + 360 * kFullTurns);
    speed = remaining;
    tw::Vec2 last = SlotUp(i);
    while (remaining > 1) {
        speed = remaining;
        const tw::Vec2 now = SlotUp(i);
        if (now.x != last.x || now.y != last.y) {
            // Between reports at most 180 degrees, so the turn between two samples must stay below
            // that; 3690 degrees per second over 0.02 s is about 74.
            remaining -= Between(last, now);
            last = now;
        }
        co_await tw::WaitForSeconds{kSampleSeconds};
    }
    speed = 0;
    // Lowered before the callback, or a spin requested from inside it would be refused.
    isSpining_ = false;
    if (static_cast<size_t>(i) < slots.size())
        if (SpinItem* slot = slots[static_cast<size_t>(i)].Get()) {
            tw::Transform& t = slot->transform();
            // A pop left from the previous spin must not go on scaling a slot while a new one
            // starts.
            payout_.Kill();
            t.SetLocalScale({1.5f, 1.5f});
            payout_ = tw::Tweens::Scale(t, 1.f, 0.5f).SetEase(tw::Ease::OutBounce);
        }
    const SpinDataSave row =
        static_cast<size_t>(i) < datas.size() ? datas[static_cast<size_t>(i)] : SpinDataSave{};
    // Copied: the receiver may start the next spin.
    if (GetRewardDelegate callback = GetRewardCallback) callback(i, row);
}

void LuckyWheel::LateUpdate() {
    const float dt = tw::Time::deltaTime();
    // Speeding up is immediate, slowing down is eased: at dt = 0.02 the gap to `speed` closes by
    // 12 × 0.02 = 24%. The cap at 1 keeps a long frame from overshooting.
    if (speed > speedLerp)
        speedLerp = speed;
    else
        speedLerp += (speed - speedLerp) * std::min(1.f, kSlowDown * dt);
    if (tw::Transform* hub = pivot.Get())
        hub->SetLocalRotation(hub->localRotation() + speedLerp * dt);
}

}  // namespace UI
