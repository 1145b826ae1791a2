#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "game/data/SpinDataSave.h"
#include "game/data/SpritesHolder.h"

namespace tw {
class Transform;
}

namespace UI {

class SpinItem;

// A rotating prize wheel: a ring of slots built on its first frame from the spin table, and a
// fixed arrow. A spin draws the prize first, by the rows' percents, then turns the hub ten full
// turns and the angle to that slot, slowing down as the remaining angle shrinks, so the wheel
// stops with the prize under the arrow; the receiver then hears of it.
class LuckyWheel : public tw::Behaviour {
public:
    enum class Type { Special = 0, Lucky = 1 };
    using GetRewardDelegate = std::function<void(int IndexReward, const SpinDataSave& spinData)>;

    static constexpr int kFullTurns = 10;
    static constexpr float kSampleSeconds = 0.02f;
    static constexpr float kSlowDown = 12;

    // --- settings ---
    Type spinType = Type::Lucky;
    SpritesHolder spritesHolder;
    int ItemCount = 8;
    float adjusted = 1.5f;  // radius of the slot ring around the hub
    tw::Ref<tw::Transform> pivot;
    tw::Ref<tw::Transform> arrow;
    // Builds one slot on a fresh object under the hub; it must add a SpinItem.
    tw::TemplateBuilder slotTemplate;

    std::vector<tw::Ref<SpinItem>> slots;
    std::vector<SpinDataSave> datas;
    float speed = 0;      // degrees per second the spin asks for
    float speedLerp = 0;  // degrees per second the hub turns
    GetRewardDelegate GetRewardCallback;

    // False, and nothing happens, while a spin runs.
    bool Spin(GetRewardDelegate getReward);
    bool IsSpining() const { return isSpining_; }

    // The slot that wins for the draw r in [0, 100): the first whose running sum of percents
    // exceeds r; slot 0 when the percents do not reach past r.
    static int PickSlot(const std::vector<SpinDataSave>& rows, int r);
    // Whole degrees, 0 to 359, turning counter-clockwise from `from` to `to` (unit vectors).
    static int CounterClockwiseDegrees(tw::Vec2 from, tw::Vec2 to, tw::Vec2 fromRight);
    // The slot a spin stops on, drawn from the shared random source; each spin draws once.
    int Rand() const;

    void Start() override;
    void LateUpdate() override;

private:
    void BuildSlots();
    tw::Routine SpinRoutine();
    tw::Vec2 SlotUp(int i) const;

    bool isSpining_ = false;
    tw::Tween payout_;
};

}  // namespace UI
