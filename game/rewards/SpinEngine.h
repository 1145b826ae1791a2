#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/DelegateManager.h"
#include "game/data/SpinDataSave.h"
#include "game/data/SpritesHolder.h"
#include "game/rewards/ItemNewSpin.h"

// A light-chase prize wheel: lights run round a ring of slots, slow down and stop on a prize
// drawn beforehand by weight. The lucky wheel draws from every slot each time. The special wheel
// keeps each slot it has paid out taken in the player's record and draws only among the open
// ones; all reopen once every slot is taken or when the reward clock's reset countdown, started
// by the first spin of a cycle, runs out.
//
// One instance is spun once: a second Spin is refused.
class SpinEngine : public tw::Behaviour {
public:
    enum class Type { Special = 0, Lucky = 1 };
    using GetRewardDelegate = std::function<void(int IndexReward, SpinDataSave spinData)>;

    static constexpr float kRewardWait = 1.5f;

    // --- settings ---
    Type spinType = Type::Lucky;
    SpritesHolder spritesHolder;
    tw::Ref<tw::Text> specialTimer;
    std::vector<tw::Ref<ItemNewSpin>> itemList;  // ring order
    float delayTime = 0.15f;
    float dropTime = 0.01f;

    std::vector<int> rdList;
    bool isSpining = false;
    std::vector<SpinDataSave> datas;
    GetRewardDelegate GetRewardCallback;
    // The special slot drawn is taken by the receiver's own payout (TakeDrawnSlot inside its
    // commit), so the slot is never used up on disk without its prize. Off: taken and committed
    // when the wheel stops.
    bool slotTakenByPayout = false;

    // False, and nothing happens, while a spin runs or once this wheel has spun.
    bool Spin(GetRewardDelegate getReward);
    // Spins with the receiver given last, without the checks.
    void OnSpinClick();
    // Opens every special slot in the player's record.
    void ResetSpecialSpin();
    // Marks the special slot this wheel stopped on as taken in the record (once), reopening all
    // when none is left open; the caller commits. Nothing for the lucky wheel or before a stop.
    void TakeDrawnSlot();
    // The special slot stopped on and not yet taken; -1 for none.
    int drawnSlot() const { return drawnSlot_; }
    // The slot's icon, amount and taken mark from its row and the record.
    void LoadSpinItem();
    void OnUpdateSpecialSpinTimeFunc(bool end, int hh, int mm, int ss);

    void Start() override;
    // Listens to the reward clock's reset countdown while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // --- the draws; r is the uniform number drawn for them ---
    // The first slot whose running sum of percents passes r (r in [0, 100)); slot 0 when none.
    static int DrawLucky(const std::vector<SpinDataSave>& rows, int r);
    // The sum of the open slots' percents, which r (in [0, total)) is drawn against.
    static int OpenTotal(const std::vector<SpinDataSave>& rows,
                         const std::array<int32_t, 8>& taken);
    // Like DrawLucky over the open slots only; the last open slot when none passes r, slot 0
    // when none is open.
    static int DrawSpecial(const std::vector<SpinDataSave>& rows,
                           const std::array<int32_t, 8>& taken, int r);
    // "Reset in:" and the time left in green.
    static std::string TimerCaption(int hh, int mm, int ss);
    // The slot a spin stops on, drawn from the shared random source by the wheel's own rule
    // (the special wheel among the record's open slots); each spin draws once.
    int Draw();

private:
    tw::Routine SpinLoop();
    void GetReward(int i);
    tw::Routine GetRewardLoop(int i);
    void PlaySpinSound() const;

    bool spun_ = false;
    int drawnSlot_ = -1;
    DelegateManager::OnUpdateSpecialSpinTime::Token timerToken_;
};
