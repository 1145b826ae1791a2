// What the player owns under the two things every phone player does: tapping twice, and having the
// game killed. Played from the real start-up scene with taps; the kills are of a forked child
// running the game on its own data folder, SIGKILLed at each frame after the tap.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/DateTime.h"
#include "engine/time/TestDeviceClock.h"
#include "game/core/DeviceClockSystem.h"
#include "game/rewards/KeySaveTime.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/PopupManager.h"
#include "tests/game/MenuTestRig.h"

namespace {

using menutest::DataFolder;
using menutest::MenuPath;
using menutest::MenuRig;

const std::string kShop = "ScreenCanvas/ScreenParent/ShopScreen/SafeArea/";
const std::string kHero = "ScreenCanvas/ScreenParent/HeroScreen/SafeArea/";
const std::string kMissing = "PopupCanvas/PopupParent/MissingGoldPopup/Panel/";
const std::string kDaily = "PopupCanvas/PopupParent/DailyRewardPopup/Panel/";

// What a case owns before and after its change.
struct Owned {
    int gold = 0, gem = 0, heroLevel = 0, booster2 = 0;
    bool operator==(const Owned&) const = default;
};

Owned Of(const UserDataSave& u) {
    const HeroesDataSave* hero = u.GetCurrentHeroInfo();
    return {u.Gold, u.Gem, hero ? hero->level : 0, u.Boosters[1]};
}

std::string Show(const Owned& o) {
    return "gold " + std::to_string(o.gold) + ", gems " + std::to_string(o.gem) + ", hero lv " +
           std::to_string(o.heroLevel) + ", booster2 " + std::to_string(o.booster2);
}

struct PriceCase {
    const char* name;
    int gold, gem, heroLevel;
    // From the menu to where the button is; true when there.
    std::function<bool(MenuRig&)> open;
    std::string button;
    Owned afterOne;  // one tap's change; a second fast tap changes nothing more
};

bool Settle(MenuRig& rig, double seconds = 0.6) {
    rig.app.RunFor(seconds);
    return true;
}

bool AtMenu(MenuRig&) {
    return true;
}
bool AtShop(MenuRig& rig) {
    return rig.ui.Tap(MenuPath("ShopButton")) && Settle(rig);
}
bool AtHeroes(MenuRig& rig) {
    return rig.ui.Tap(MenuPath("HeroesButton")) && Settle(rig);
}
bool AtMissingGold(MenuRig& rig) {
    return rig.ui.Tap(MenuPath("UpgradeButton")) && Settle(rig) &&
           UI::PopupManager::Instance().IsOpen(UI::PopupManager::labels::MissingGoldPopup);
}

std::vector<PriceCase> PriceCases() {
    return {
        // 20 gems for three of the shop's power boosters, with 25.
        {"shop booster", 200, 25, 1, AtShop, kShop + "Boosters/Booster8", {200, 5, 1, 3}},
        // 1,000 gold, then 3,000 for the next level, with 3,500.
        {"menu upgrade", 3500, 0, 1, AtMenu, MenuPath("UpgradeButton"), {2500, 0, 2, 0}},
        {"hero-screen upgrade",
         3500,
         0,
         1,
         AtHeroes,
         kHero + "Selected/UpgradePanel/GoldUpgradeButton",
         {2500, 0, 2, 0}},
        // 40 gold short of 1,000: all the gold and one gem.
        {"missing-gold transfer",
         960,
         5,
         1,
         AtMissingGold,
         kMissing + "TransferButton",
         {0, 4, 2, 0}},
    };
}

void Prepare(MenuRig& rig, const PriceCase& c) {
    UserDataSave& u = rig.Data().UserData();
    u.Gold = c.gold;
    u.Gem = c.gem;
    u.Boosters[1] = 0;
    u.GetCurrentHeroInfo()->level = c.heroLevel;
}

// Taps twice: in the same frame (two fingers) or in two frames running (within the count).
void DoubleTap(MenuRig& rig, const std::string& path, bool sameFrame) {
    const tw::Vec2 at = rig.ui.ScreenPoint(path);
    if (sameFrame) {
        rig.ui.PostPointer(0, tw::PointerPhase::Down, at);
        rig.ui.PostPointer(1, tw::PointerPhase::Down, at);
        rig.ui.Step();
        rig.ui.PostPointer(0, tw::PointerPhase::Up, at);
        rig.ui.PostPointer(1, tw::PointerPhase::Up, at);
        rig.ui.Step();
    } else {
        rig.ui.TapAt(at);
        rig.ui.TapAt(at);
    }
}

TEST(LedgerTest, EveryPriceIsPaidOnceForOneThingHoweverFastTheSecondTap) {
    for (const bool sameFrame : {true, false}) {
        for (const PriceCase& c : PriceCases()) {
            SCOPED_TRACE(std::string(c.name) + (sameFrame ? ", same frame" : ", next frame"));
            MenuRig rig;
            ASSERT_TRUE(rig.RunToMenu());
            Prepare(rig, c);
            ASSERT_TRUE(c.open(rig)) << rig.ui.lastError();
            ASSERT_TRUE(rig.ui.IsTappable(c.button)) << c.button;
            DoubleTap(rig, c.button, sameFrame);
            rig.app.RunFor(1.0);
            const UserDataSave& u = rig.Data().UserData();
            EXPECT_EQ(Show(Of(u)), Show(c.afterOne));
            const auto stored = UserDataSave::FromJson(tw::PlayerPrefs::GetString("USER_DATA"));
            ASSERT_TRUE(stored.record);
            EXPECT_EQ(Show(Of(*stored.record)), Show(c.afterOne));
        }
    }
}

// Runs `tap` in a forked game on `dir` and kills it `framesAfter` frames after the tap began (0:
// in the tap's own frames). Returns the record left on disk.
UserDataSave KilledAfter(const std::string& dir, int framesAfter,
                         const std::function<void(MenuRig&)>& prepare,
                         const std::function<void(MenuRig&)>& tap) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        tw::Log::SetStderrEnabled(false);
        {
            MenuRig rig(tw::TestAppOptions{.dataDir = dir});
            if (!rig.RunToMenu()) _exit(2);
            prepare(rig);
            rig.Data().SaveUserData();
            tw::PlayerPrefs::Save();
            int frame = 0;
            if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(2);
            tap(rig);
            for (;;) {
                rig.app.Step();
                ++frame;
                if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(2);
                if (frame > 400) pause();
            }
        }
    }
    close(fds[1]);
    // Report 0 comes just before the tap's two frames, report n after the n-th frame since: a
    // kill after report n lands anywhere in the frames that follow, commits included.
    int frame = -1;
    while (frame < framesAfter) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 60'000) != 1 || read(fds[0], &frame, sizeof frame) != sizeof frame) break;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    tw::KeyValueStore store(dir + "/tumbleweld.db");
    auto parsed = UserDataSave::FromJson(store.GetString("USER_DATA"));
    EXPECT_TRUE(parsed.record) << parsed.error;
    return parsed.record ? *parsed.record : UserDataSave{};
}

TEST(LedgerTest, AKillAfterAPurchaseTapLeavesAllOfItOrNoneOfItOnDisk) {
    for (const PriceCase& c : PriceCases()) {
        // The missing-gold popup needs its own frames to open: only its transfer is killed.
        for (const int framesAfter : {0, 1, 2, 3, 8}) {
            SCOPED_TRACE(std::string(c.name) + ", killed " + std::to_string(framesAfter) +
                         " frames after the press");
            DataFolder folder;
            const Owned before{c.gold, c.gem, c.heroLevel, 0};
            const UserDataSave left = KilledAfter(
                folder.dir, framesAfter,
                [&c](MenuRig& rig) {
                    Prepare(rig, c);
                    if (!c.open(rig)) _exit(3);
                },
                [&c](MenuRig& rig) { rig.ui.TapAt(rig.ui.ScreenPoint(c.button)); });
            const Owned found = Of(left);
            EXPECT_TRUE(found == before || found == c.afterOne)
                << Show(found) << " is neither " << Show(before) << " nor " << Show(c.afterOne);
        }
    }
}

TEST(LedgerTest, AKillAfterTheDailyClaimLeavesThePrizeAndItsStampTogether) {
    for (const int framesAfter : {0, 1, 2, 5}) {
        SCOPED_TRACE("killed " + std::to_string(framesAfter) + " frames after the press");
        DataFolder folder;
        const UserDataSave left = KilledAfter(
            folder.dir, framesAfter,
            [](MenuRig& rig) {
                rig.Data().UserData().Gold = 500;
                tw::PlayerPrefs::SetInt(UI::KeySaveTime::DR_CURRENT_DAILYREWARD, 1);
                tw::PlayerPrefs::SetInt(UI::KeySaveTime::DR_CLAIMED, 1);
                UI::PopupDefinition* p = UI::PopupManager::Instance().SetPopup(
                    UI::PopupManager::labels::DailyRewardPopup);
                if (!p) _exit(3);
                p->SetIsCompleted(true);
                rig.app.RunFor(3.7);
            },
            [](MenuRig& rig) {
                rig.ui.TapAt(rig.ui.ScreenPoint(kDaily + "ClaimBtn/NormalClaimButton"));
            });
        tw::KeyValueStore store(folder.dir + "/tumbleweld.db");
        const int due = store.GetInt(std::string(UI::KeySaveTime::DR_CURRENT_DAILYREWARD));
        // Day one pays 100 gold and moves the claim on to day two, together or not at all.
        EXPECT_TRUE((left.Gold == 500 && due == 1) || (left.Gold == 600 && due == 2))
            << "gold " << left.Gold << ", day due " << due;
    }
}

}  // namespace
