/*
 * Runs a chase of lights that ends on a slot drawn before the first light moves. Start fills
 * rdList, datas and the slots' looks; SpinLoop draws, walks itemList and stops in its fourth pass;
 * GetReward then starts GetRewardLoop, which highlights the slot, waits and hands the row to the
 * receiver. For the special wheel the record's SpecialLuckyWheel array links the spins: it decides
 * what can be drawn and which slots look taken, and is updated on the stop or by the receiver's
 * payout through TakeDrawnSlot.
 */
#include "game/rewards/SpinEngine.h"

#include <cstdio>

#include "engine/core/Random.h"
#include "game/data/DataGameManager.h"
#include "game/rewards/TimeRewardCore.h"
#include "game/services/AudioManager.h"

namespace {

// Null when there is no hero list or the id lies outside it; LoadSpinItem then keeps the gold
// icon.
const HeroesHolder::HeroAsset* HeroAsset(const DataGameManager& data, int id) {
    if (!data.heroesHolder || id < 0 ||
        id >= static_cast<int>(data.heroesHolder->ListHeroes.size()))
        return nullptr;
    return &data.heroesHolder->ListHeroes[static_cast<size_t>(id)];
}

}  // namespace

bool SpinEngine::Spin(GetRewardDelegate getReward) {
    // A wheel is spun once per visit; a second spin would stop on another slot than it drew.
    if (isSpining || spun_) return false;
    GetRewardCallback = std::move(getReward);
    StartRoutine(SpinLoop());
    return true;
}

void SpinEngine::OnSpinClick() {
    if (spun_) return;
    StartRoutine(SpinLoop());
}

void SpinEngine::ResetSpecialSpin() {
    DataGameManager& data = DataGameManager::Instance();
    // 0 stands for an open slot and 1 for a taken one.
    data.UserData().SpecialLuckyWheel.fill(0);
    data.SaveUserData();
}

void SpinEngine::Start() {
    // Position i holds slot i, so a draw d names slot d directly when SpinLoop looks it up.
    rdList.clear();
    for (int i = 0; i < static_cast<int>(itemList.size()); ++i)
        rdList.push_back(i);
    DataGameManager::Instance().Tables().GetSpinDataWithType(spinType == Type::Lucky ? 1 : 2,
                                                             datas);
    LoadSpinItem();
}

void SpinEngine::OnEnable() {
    // Heard by either type (the type may be set after the wheel is enabled); only the special
    // wheel acts on it.
    timerToken_ = DelegateManager::OnUpdateSpecialSpinTimeCallback.Add(
        [this](bool end, int hh, int mm, int ss) { OnUpdateSpecialSpinTimeFunc(end, hh, mm, ss); });
}

void SpinEngine::OnDisable() {
    // The listener captures `this`, so it must not stay registered once the wheel is disabled.
    DelegateManager::OnUpdateSpecialSpinTimeCallback.Remove(timerToken_);
}

void SpinEngine::LoadSpinItem() {
    const DataGameManager& data = DataGameManager::Instance();
    const auto& taken = data.UserData().SpecialLuckyWheel;
    for (size_t i = 0; i < itemList.size() && i < datas.size(); ++i) {
        ItemNewSpin* item = itemList[i].Get();
        if (!item) continue;
        const SpinDataSave& r = datas[i];
        tw::SpriteRef icon = spritesHolder.Gold;
        std::string amount = "1";
        if (r.gold != 0) {
            amount = std::to_string(r.gold);
            // A gold row tied to a hero the player lacks shows the hero's icon and, for 500 gold,
            // "+500 GOLD"; with the hero unlocked, or hero -1, it shows the gold icon and "+500".
            if (r.hero != -1 && !data.UserData().CheckHeroUnlocked(r.hero)) {
                if (const auto* hero = HeroAsset(data, r.hero)) icon = hero->HeroIcon;
                amount += " GOLD";
            }
        } else if (r.gem != 0) {
            icon = spritesHolder.Gem;
            amount = std::to_string(r.gem);
        }
        const bool locked = spinType == Type::Special && i < taken.size() && taken[i] == 1;
        item->InitUI(icon, amount, locked);
    }
}

int SpinEngine::DrawLucky(const std::vector<SpinDataSave>& rows, int r) {
    int sum = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        sum += rows[i].percent;
        // With percents 50, 30 and 20, r = 79 gives slot 1 (80 > 79) and r = 80 gives slot 2.
        if (sum > r) return static_cast<int>(i);
    }
    return 0;
}

int SpinEngine::OpenTotal(const std::vector<SpinDataSave>& rows,
                          const std::array<int32_t, 8>& taken) {
    int total = 0;
    for (size_t i = 0; i < taken.size() && i < rows.size(); ++i)
        if (taken[i] == 0) total += rows[i].percent;
    return total;
}

int SpinEngine::DrawSpecial(const std::vector<SpinDataSave>& rows,
                            const std::array<int32_t, 8>& taken, int r) {
    int sum = 0;
    int last = 0;
    for (size_t i = 0; i < rows.size() && i < taken.size(); ++i) {
        if (taken[i] != 0) continue;
        // Remembered as the fallback, so a taken slot is not returned while an open one exists. In
        // the 40, 30, 30 case with slot 0 taken, r = 30 passes slot 1 (30 > 30 fails) and stops on
        // slot 2 at 60.
        last = static_cast<int>(i);
        sum += rows[i].percent;
        if (sum > r) return last;
    }
    return last;
}

int SpinEngine::Draw() {
    tw::Random& random = tw::Random::Shared();
    if (spinType == Type::Lucky) return DrawLucky(datas, random.Range(0, 100));
    const auto& taken = DataGameManager::Instance().UserData().SpecialLuckyWheel;
    const int total = OpenTotal(datas, taken);
    // When the open slots' percents sum to 0 there is no range to draw from; r = 0 then leads to
    // the last open slot.
    return DrawSpecial(datas, taken, total > 0 ? random.Range(0, total) : 0);
}

void SpinEngine::PlaySpinSound() const {
    AudioManager* audio = AudioManager::InstanceIfExists();
    if (!audio) return;
    if (spinType == Type::Lucky)
        audio->PlaySpin1Sound();
    else
        audio->PlaySpin2Sound();
}

tw::Routine SpinEngine::SpinLoop() {
    // A spin may be requested before Start has filled rdList; one frame's wait lets it run first.
    if (rdList.empty()) co_await tw::NextFrame{};
    isSpining = true;
    // Must come before the stop: once this spin's slot is marked taken, the record no longer shows
    // every slot open and the cycle's first spin could not be told apart.
    if (spinType == Type::Special &&
        DataGameManager::Instance().UserData().CheckSpecialSpinUnlockAll())
        UI::TimeRewardCore::Instance().CheckTimeToResetSpin();
    float step = delayTime;
    const int d = Draw();
    const int n = static_cast<int>(itemList.size());
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 0; i < n; ++i) {
            // Each light goes out 0.05 s before the next one comes on: at a step of 0.15 it burns
            // for 0.1 s.
            if (ItemNewSpin* item = itemList[static_cast<size_t>(i)].Get())
                item->ShowLight(step - 0.05f);
            PlaySpinSound();
            // Three full passes come first. With eight slots and d = 2 the stop follows 26 waits,
            // by which time the step has grown from 0.15 to 0.41 s.
            if (pass == 3 && d < static_cast<int>(rdList.size()) &&
                i == rdList[static_cast<size_t>(d)]) {
                rdList.erase(rdList.begin() + d);
                if (ItemNewSpin* item = itemList[static_cast<size_t>(i)].Get()) item->SetReward();
                if (AudioManager* audio = AudioManager::InstanceIfExists())
                    audio->PlaySpinRewardSound();
                // Raised before isSpining falls, so Spin has no moment in which it would accept
                // another request.
                spun_ = true;
                GetReward(i);
                isSpining = false;
                co_return;
            }
            co_await tw::WaitForSeconds{step};
            step += dropTime;
        }
    }
    // Reached when no slot matched the draw, for instance with an empty itemList; spun_ stays
    // false, so Spin can be called again.
    isSpining = false;
}

void SpinEngine::GetReward(int i) {
    StartRoutine(GetRewardLoop(i));
    if (spinType != Type::Special) return;
    // Set before the commit, because TakeDrawnSlot reads it.
    drawnSlot_ = i;
    if (!slotTakenByPayout)
        DataGameManager::Instance().wallet().CommitMarkers([this] { TakeDrawnSlot(); });
}

void SpinEngine::TakeDrawnSlot() {
    if (spinType != Type::Special || drawnSlot_ < 0) return;
    DataGameManager& data = DataGameManager::Instance();
    auto& taken = data.UserData().SpecialLuckyWheel;
    if (drawnSlot_ < static_cast<int>(taken.size())) taken[static_cast<size_t>(drawnSlot_)] = 1;
    // Clearing the index makes a repeated call do nothing.
    drawnSlot_ = -1;
    data.SaveUserData();
    // Taken by the payout, after the prize was handed over: all reopen at once when none is left.
    // Taken on the stop, they reopen once the prize has been handed over (GetRewardLoop).
    if (slotTakenByPayout && data.UserData().CheckSpecialSpinLockAll())
        if (UI::TimeRewardCore* clock = UI::TimeRewardCore::InstanceIfExists()) clock->ResetSpin();
}

tw::Routine SpinEngine::GetRewardLoop(int i) {
    if (ItemNewSpin* item = itemList[static_cast<size_t>(i)].Get()) item->TurnOnHighlight();
    co_await tw::WaitForSeconds{kRewardWait};
    if (GetRewardCallback && i < static_cast<int>(datas.size()))
        GetRewardCallback(i, datas[static_cast<size_t>(i)]);
    if (spinType == Type::Special && !slotTakenByPayout &&
        DataGameManager::Instance().UserData().CheckSpecialSpinLockAll())
        if (UI::TimeRewardCore* clock = UI::TimeRewardCore::InstanceIfExists()) clock->ResetSpin();
}

std::string SpinEngine::TimerCaption(int hh, int mm, int ss) {
    char buf[64];
    // 1, 5 and 9 give "01:05:09".
    std::snprintf(buf, sizeof buf, "Reset in:\n<color=green>%02d:%02d:%02d</color>", hh, mm, ss);
    return buf;
}

void SpinEngine::OnUpdateSpecialSpinTimeFunc(bool end, int hh, int mm, int ss) {
    if (spinType != Type::Special) return;
    tw::Text* timer = specialTimer.Get();
    if (end) {
        if (timer) timer->gameObject().SetActive(false);
        // This hides the marks on screen; the player's record is not changed here.
        for (auto& item : itemList)
            if (ItemNewSpin* it = item.Get()) it->UnlockSlot();
        return;
    }
    if (timer) {
        timer->gameObject().SetActive(true);
        timer->SetText(TimerCaption(hh, mm, ss));
    }
}
