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
#include "engine/testing/ServiceControls.h"
#include "engine/time/DateTime.h"
#include "engine/time/TestDeviceClock.h"
#include "game/core/DeviceClockSystem.h"
#include "game/rewards/KeySaveTime.h"
#include "game/rewards/TimeRewardCore.h"
#include "game/services/QuillManager.h"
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
const std::string kPause = "PopupCanvas/PopupParent/PausePopup/Panel/";
const std::string kUnlock = "PopupCanvas/PopupParent/UnlockHeroPopup/Panel/";
const std::string kTime = "PopupCanvas/PopupParent/TimeRewardPopup/Panel/";
// Scrapper costs 1,000 gold, Shadow 150 gems, Boxer 3 videos; Shadow asks for level 7.
constexpr int kGoldHero = 1, kGemHero = 4, kVideoHero = 2, kEveryHeroLevel = 7;

// What a case owns before and after its change.
struct Owned {
    int gold = 0, gem = 0, heroLevel = 0, booster2 = 0;
    int video = 0, heroes = 1;  // videos counted toward a hero, heroes owned (the starter)
    bool operator==(const Owned&) const = default;
};

Owned Of(const UserDataSave& u) {
    const HeroesDataSave* hero = u.GetCurrentHeroInfo();
    return {u.Gold,        u.Gem,   hero ? hero->level : 0,
            u.Boosters[1], u.Video, static_cast<int>(u.UnlockedHeroes.size())};
}

std::string Show(const Owned& o) {
    return "gold " + std::to_string(o.gold) + ", gems " + std::to_string(o.gem) + ", hero lv " +
           std::to_string(o.heroLevel) + ", booster2 " + std::to_string(o.booster2) + ", videos " +
           std::to_string(o.video) + ", heroes " + std::to_string(o.heroes);
}

struct PriceCase {
    const char* name;
    int gold, gem, heroLevel;
    // From the menu to where the button is; true when there.
    std::function<bool(MenuRig&)> open;
    std::string button;
    Owned afterOne;  // one tap's change; a second fast tap changes nothing more
    int video = 0;
    int playerLevel = 1;
};

Owned Before(const PriceCase& c) {
    return {c.gold, c.gem, c.heroLevel, 0, c.video};
}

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

bool AtPause(MenuRig& rig) {
    rig.app.LoadScene("MainGameplay");
    rig.app.Step(2);
    return rig.ui.Tap("GameplayUI/PlayerUI/PauseButton") && Settle(rig) &&
           UI::PopupManager::Instance().IsOpen(UI::PopupManager::labels::PausePopup);
}
std::function<bool(MenuRig&)> AtHeroSlot(int id) {
    return [id](MenuRig& rig) {
        return AtHeroes(rig) &&
               rig.ui.Tap(kHero + "HeroList/Viewport/Content/Hero" + std::to_string(id)) &&
               Settle(rig);
    };
}
// The popup that ends a try-out match of a hero the player does not own.
std::function<bool(MenuRig&)> AtTriedHero(int id) {
    return [id](MenuRig& rig) {
        rig.app.LoadScene("MainGameplay");
        rig.app.Step(2);
        DataGameManager& data = rig.Data();
        data.RuntimeData().IsTryGame = true;
        data.RuntimeData().tryHeroID = id;
        UI::PopupDefinition* p =
            UI::PopupManager::Instance().SetPopup(UI::PopupManager::labels::UnlockHeroPopup);
        if (!p) return false;
        p->SetIsCompleted(true);
        return Settle(rig) &&
               UI::PopupManager::Instance().IsOpen(UI::PopupManager::labels::UnlockHeroPopup);
    };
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
        // The pause popup sells the same pack of three for 20 gems in a match.
        {"pause booster", 200, 25, 1, AtPause, kPause + "Booster2/BuyButton", {200, 5, 1, 3}},
        // A hero bought joins the starter and is the one in use, at its first level.
        {"hero-screen gold unlock",
         1100,
         0,
         1,
         AtHeroSlot(kGoldHero),
         kHero + "Selected/UnlockPanel/UnlockButton",
         {100, 0, 1, 0, 0, 2},
         0,
         kEveryHeroLevel},
        {"hero-screen gem unlock",
         0,
         200,
         1,
         AtHeroSlot(kGemHero),
         kHero + "Selected/UnlockPanel/UnlockButton",
         {0, 50, 1, 0, 0, 2},
         0,
         kEveryHeroLevel},
        // Three videos watched: they pay for the hero and the count starts again.
        {"hero-screen video unlock",
         0,
         0,
         1,
         AtHeroSlot(kVideoHero),
         kHero + "Selected/UnlockPanel/UnlockButton",
         {0, 0, 1, 0, 0, 2},
         3,
         kEveryHeroLevel},
        {"try-out gold unlock",
         1100,
         0,
         1,
         AtTriedHero(kGoldHero),
         kUnlock + "YesButton",
         {100, 0, 1, 0, 0, 2},
         0,
         kEveryHeroLevel},
        {"try-out gem unlock",
         0,
         200,
         1,
         AtTriedHero(kGemHero),
         kUnlock + "YesButton",
         {0, 50, 1, 0, 0, 2},
         0,
         kEveryHeroLevel},
        {"try-out video unlock",
         0,
         0,
         1,
         AtTriedHero(kVideoHero),
         kUnlock + "YesButton",
         {0, 0, 1, 0, 0, 2},
         3,
         kEveryHeroLevel},
    };
}

void Prepare(MenuRig& rig, const PriceCase& c) {
    UserDataSave& u = rig.Data().UserData();
    u.Gold = c.gold;
    u.Gem = c.gem;
    u.Boosters[1] = 0;
    u.Video = c.video;
    u.Level = c.playerLevel;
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

// Where a video-priced hero is sold, and its buy button there.
struct VideoHeroPlace {
    const char* name;
    std::function<bool(MenuRig&)> open;
    std::string button;
};
std::vector<VideoHeroPlace> VideoHeroPlaces() {
    return {{"hero screen", AtHeroSlot(kVideoHero), kHero + "Selected/UnlockPanel/UnlockButton"},
            {"try-out popup", AtTriedHero(kVideoHero), kUnlock + "YesButton"}};
}

// One short of a video-priced hero: a double tap asks for one video, and watching it counts once.
TEST(LedgerTest, AWatchedVideoCountsOnceTowardAHeroHoweverFastTheSecondTap) {
    for (const bool sameFrame : {true, false}) {
        for (const VideoHeroPlace& place : VideoHeroPlaces()) {
            SCOPED_TRACE(std::string(place.name) + (sameFrame ? ", same frame" : ", next frame"));
            MenuRig rig;
            tw::ServiceControls controls{rig.app.engine()};
            ASSERT_TRUE(rig.RunToMenu());
            ASSERT_TRUE(rig.app.RunUntil(
                [] { return QuillManager::Instance()->IsRewardInGameLoaded(); }, 600));
            rig.Data().UserData().Video = 2;
            rig.Data().UserData().Level = kEveryHeroLevel;
            ASSERT_TRUE(place.open(rig)) << rig.ui.lastError();
            ASSERT_TRUE(rig.ui.IsTappable(place.button)) << place.button;
            DoubleTap(rig, place.button, sameFrame);
            ASSERT_TRUE(rig.app.RunUntil([&] { return controls.AdShowing(); }, 120));
            controls.WatchRewardedAdToEnd();
            rig.app.RunFor(1.0);
            EXPECT_FALSE(controls.AdShowing()) << "a second video for the same tap";
            const UserDataSave& u = rig.Data().UserData();
            EXPECT_EQ(u.Video, 3);
            EXPECT_FALSE(rig.Data().UserData().CheckHeroUnlocked(kVideoHero));
            const auto stored = UserDataSave::FromJson(tw::PlayerPrefs::GetString("USER_DATA"));
            ASSERT_TRUE(stored.record);
            EXPECT_EQ(stored.record->Video, 3);
            EXPECT_EQ(stored.record->UnlockedHeroes.size(), 1u);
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
    // A child that stopped short of the tap (a failed set-up) would leave the untouched record.
    EXPECT_GE(frame, framesAfter) << "the game ended before the frames after the tap";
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
            const Owned before = Before(c);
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
            // Long after the tap the change is on disk: the tap did land.
            if (framesAfter == 8) {
                EXPECT_EQ(Show(found), Show(c.afterOne));
            }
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
        if (framesAfter == 5) {
            EXPECT_EQ(left.Gold, 600) << "the claim never landed";
        }
        EXPECT_TRUE((left.Gold == 500 && due == 1) || (left.Gold == 600 && due == 2))
            << "gold " << left.Gold << ", day due " << due;
    }
}

// The play-time prize and the next period it starts (with the play time it used up) go to disk
// together.
TEST(LedgerTest, AKillAfterThePlayTimeClaimLeavesThePrizeAndItsStampTogether) {
    for (const int framesAfter : {0, 1, 2, 5}) {
        SCOPED_TRACE("killed " + std::to_string(framesAfter) + " frames after the press");
        DataFolder folder;
        const UserDataSave left = KilledAfter(
            folder.dir, framesAfter,
            [](MenuRig& rig) {
                rig.Data().UserData().Gold = 500;
                rig.Data().UserData().Gem = 0;
                tw::PlayerPrefs::DeleteKey(UI::KeySaveTime::TR_LAST_CLAIMED);
                // Twenty minutes played: 210 gold and a gem.
                UI::TimeRewardCore::Instance().totalPlaytime = 20 * 60 + 5;
                UI::PopupDefinition* p = UI::PopupManager::Instance().SetPopup(
                    UI::PopupManager::labels::TimeRewardPopup);
                if (!p) _exit(3);
                p->SetIsCompleted(true);
                rig.app.RunFor(3.7);  // the plain claim shows after three seconds
                if (!rig.ui.IsTappable(kTime + "ClaimBtn/NormalClaimButton")) _exit(4);
            },
            [](MenuRig& rig) {
                rig.ui.TapAt(rig.ui.ScreenPoint(kTime + "ClaimBtn/NormalClaimButton"));
            });
        tw::KeyValueStore store(folder.dir + "/tumbleweld.db");
        const bool stamped =
            !store.GetString(std::string(UI::KeySaveTime::TR_LAST_CLAIMED)).empty();
        const int minutes = store.GetInt(std::string(UI::KeySaveTime::TR_TOTAL_MINUTES));
        const bool unpaid = left.Gold == 500 && left.Gem == 0 && !stamped;
        const bool paid = left.Gold == 710 && left.Gem == 1 && stamped && minutes == 0;
        if (framesAfter == 5) {
            EXPECT_TRUE(paid) << "the claim never landed";
        }
        EXPECT_TRUE(unpaid || paid) << "gold " << left.Gold << ", gems " << left.Gem << ", stamped "
                                    << stamped << ", minutes " << minutes;
    }
}

// The shop's free gems and the cool-down they start go to disk together: a kill after the video
// neither loses the gems nor hands them out again at the next start.
TEST(LedgerTest, AKillAfterTheFreeGemVideoLeavesTheGemsAndTheirCoolDownTogether) {
    for (const int framesAfter : {0, 1, 2, 5}) {
        SCOPED_TRACE("killed " + std::to_string(framesAfter) + " frames after the video ended");
        DataFolder folder;
        const UserDataSave left = KilledAfter(
            folder.dir, framesAfter,
            [](MenuRig& rig) {
                tw::ServiceControls controls{rig.app.engine()};
                rig.Data().UserData().Gem = 10;
                if (!AtShop(rig)) _exit(3);
                if (!rig.app.RunUntil(
                        [] { return QuillManager::Instance()->IsRewardInGameLoaded(); }, 600))
                    _exit(4);
                if (!rig.ui.Tap(kShop + "Gems/Gem9")) _exit(5);
                if (!rig.app.RunUntil([&] { return controls.AdShowing(); }, 120)) _exit(6);
            },
            [](MenuRig& rig) { tw::ServiceControls{rig.app.engine()}.WatchRewardedAdToEnd(); });
        tw::KeyValueStore store(folder.dir + "/tumbleweld.db");
        const bool stamped = !store.GetString(std::string(UI::KeySaveTime::SHOP_GEMFREE)).empty();
        const int gift = 5;  // what the shop's free-gem row gives
        if (framesAfter == 5) {
            EXPECT_EQ(left.Gem, 10 + gift) << "the video never paid";
        }
        EXPECT_TRUE((left.Gem == 10 && !stamped) || (left.Gem == 10 + gift && stamped))
            << "gems " << left.Gem << ", stamped " << stamped;
    }
}

// A video watched toward a hero is on disk once it has been paid: a kill after it neither loses
// it nor counts it twice.
TEST(LedgerTest, AKillAfterAVideoWatchedTowardAHeroKeepsItCountedOnce) {
    for (const VideoHeroPlace& place : VideoHeroPlaces()) {
        for (const int framesAfter : {0, 1, 2, 5}) {
            SCOPED_TRACE(std::string(place.name) + ", killed " + std::to_string(framesAfter) +
                         " frames after the video ended");
            DataFolder folder;
            const UserDataSave left = KilledAfter(
                folder.dir, framesAfter,
                [&place](MenuRig& rig) {
                    tw::ServiceControls controls{rig.app.engine()};
                    if (!rig.app.RunUntil(
                            [] { return QuillManager::Instance()->IsRewardInGameLoaded(); }, 600))
                        _exit(4);
                    rig.Data().UserData().Video = 2;
                    rig.Data().UserData().Level = kEveryHeroLevel;
                    if (!place.open(rig) || !rig.ui.Tap(place.button)) _exit(3);
                    if (!rig.app.RunUntil([&] { return controls.AdShowing(); }, 120)) _exit(5);
                },
                [](MenuRig& rig) { tw::ServiceControls{rig.app.engine()}.WatchRewardedAdToEnd(); });
            EXPECT_TRUE(left.Video == 2 || left.Video == 3) << "videos " << left.Video;
            if (framesAfter == 5) {
                EXPECT_EQ(left.Video, 3) << "the video never counted";
            }
            EXPECT_EQ(left.UnlockedHeroes.size(), 1u);
        }
    }
}

}  // namespace
