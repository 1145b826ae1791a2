/*
 * Exercises the wallet that changes gold, gems and level in a player's record and saves each
 * change. The record and the store take the result at once, while the WithEffect calls let a
 * separate shown balance catch up over the following frames, run as routines on the owning
 * behaviour. The change delegates announce each step, and the fixture collects the shown balance
 * at every announcement. Tests therefore compare three things: the record, the stored text and the
 * shown numbers. Frames have to be run before the shown balance can be expected to match the
 * record.
 */
#include "game/data/Wallet.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestApp.h"
#include "game/core/DelegateManager.h"
#include "game/data/UserDataStore.h"

namespace {

// Holds the record and its wallet the way the data manager does, and runs the counting routines.
class WalletHost : public tw::Behaviour {
public:
    // Declared before the wallet because members are initialised in order, and the wallet is built
    // on this record and changes it in place.
    UserDataSave data = UserDataStore::FirstStartRecord({{0, 1, 10, 100}});
    Wallet wallet{data, *this};
};

// A data manager that routes every save through its own SaveUserData.
class CountingSaveHost : public tw::Behaviour {
public:
    UserDataSave data;
    int saves = 0;
    // The third argument takes the place of the normal save. It only counts, so nothing reaches
    // PlayerPrefs through this host.
    Wallet wallet{data, *this, [this] { ++saves; }};
};

// The record starts with 200 gold, 50 gems and level 1, the figures the sums below begin from. The
// app comes first because the host object is created in it.
struct WalletFixture : ::testing::Test {
    tw::TestApp app;
    WalletHost& host = tw::GameObject::Create("DataGameManager").AddComponent<WalletHost>();
    UserDataSave& data = host.data;
    Wallet& wallet = host.wallet;
    std::vector<int> goldSeen, gemSeen;
    DelegateManager::OnChangeGoldDelegate::Token goldToken;
    DelegateManager::OnChangeGemDelegate::Token gemToken;

    void SetUp() override {
        // Notes the shown balance at the moment of the announcement, not the record's gold, which
        // is already at its final value during a count.
        goldToken = DelegateManager::OnChangeGoldCallback.Add(
            [this] { goldSeen.push_back(wallet.ShownGold()); });
        gemToken = DelegateManager::OnChangeGemCallback.Add(
            [this] { gemSeen.push_back(wallet.ShownGem()); });
    }
    void TearDown() override {
        DelegateManager::OnChangeGoldCallback.Remove(goldToken);
        DelegateManager::OnChangeGemCallback.Remove(gemToken);
    }

    std::string Stored() const { return tw::PlayerPrefs::GetString("USER_DATA"); }

    // Runs frames until the animation is done, counting how often the stored text changed.
    int RunCountingSaves(double seconds) {
        // Looks at the text once per frame, so a write made before the call is not counted and
        // several writes in one frame count as one.
        int changes = 0;
        std::string last = Stored();
        const double end = app.clock().NowSeconds() + seconds;
        while (app.clock().NowSeconds() < end) {
            app.Step();
            if (Stored() != last) {
                ++changes;
                last = Stored();
            }
        }
        return changes;
    }
};

TEST_F(WalletFixture, PlainOperationsSaveAtOnceAndNeverCheckTheBalance) {
    // Gold goes 200 + 5 = 205, then 205 - 500 = -295; gems go 50 + 3 = 53, then 53 - 60 = -7. No
    // call refuses, and each gold or gem call is announced once.
    wallet.AddGold(5);
    EXPECT_EQ(Stored(), data.ToJson());
    wallet.SubGold(500);
    EXPECT_EQ(data.Gold, -295);
    wallet.AddGem(3);
    wallet.SubGem(60);
    wallet.AddLevel(2);
    EXPECT_EQ(data.Gem, -7);
    EXPECT_EQ(data.Level, 3);
    auto stored = UserDataSave::FromJson(Stored());
    ASSERT_TRUE(stored.record);
    EXPECT_EQ(stored.record->Gold, -295);
    EXPECT_EQ(stored.record->Gem, -7);
    EXPECT_EQ(stored.record->Level, 3);
    EXPECT_EQ(goldSeen, (std::vector<int>{205, -295}));
    EXPECT_EQ(gemSeen, (std::vector<int>{53, -7}));
}

TEST_F(WalletFixture, SumsStopAtTheIntegerLimitsInsteadOfWrapping) {
    wallet.AddGold(INT_MAX);
    EXPECT_EQ(data.Gold, INT_MAX);
    // Taking a negative amount adds: 50 - INT_MIN would pass the upper limit, so the sum stops at
    // INT_MAX.
    wallet.SubGem(INT_MIN);
    EXPECT_EQ(data.Gem, INT_MAX);
    // Gold falls from INT_MAX to 0 and then to -INT_MAX, which still fits. The third call would go
    // beyond INT_MIN and stops there.
    wallet.SubGold(INT_MAX);
    wallet.SubGold(INT_MAX);
    EXPECT_EQ(data.Gold, -INT_MAX);
    wallet.SubGold(INT_MAX);
    EXPECT_EQ(data.Gold, INT_MIN);
}

struct CountCase {
    const char* name;
    int amount;
    // Together with gold this picks one of the four WithEffect calls. The amount is passed on
    // unchanged, so a positive amount with add false is taken away.
    bool add;
    bool gold;
    std::vector<int> steps;  // the balance shown after each announced change
};

TEST_F(WalletFixture, CountingMovesOnlyTheShownBalanceTheRecordIsCommittedAtOnce) {
    // A count makes ten steps of amount / 10, rounded towards zero, and an eleventh for any
    // remainder. 125 gives ten steps of 12 up to 320 and then 5 more; 120 divides evenly and needs
    // no eleventh. For -7 the step is 0, so 200 is announced ten times before 193.
    const CountCase cases[] = {
        {"add 125 gold", 125, true, true, {212, 224, 236, 248, 260, 272, 284, 296, 308, 320, 325}},
        {"add 120 gold", 120, true, true, {212, 224, 236, 248, 260, 272, 284, 296, 308, 320}},
        {"add -7 gold", -7, true, true, {200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 193}},
        {"add -25 gems", -25, true, false, {48, 46, 44, 42, 40, 38, 36, 34, 32, 30, 25}},
        {"sub 7 gems", 7, false, false, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 43}},
        {"sub 130 gold", 130, false, true, {187, 174, 161, 148, 135, 122, 109, 96, 83, 70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.Gold = 200;
        data.Gem = 50;
        // Brings the store in line with the reset balance and flushes it, so the commit counted
        // below can only come from the call under test.
        UserDataStore::Save(data);
        tw::PlayerPrefs::Store().CommitFrame();
        goldSeen.clear();
        gemSeen.clear();
        const int64_t commits = tw::PlayerPrefs::Store().CommitCount();

        if (c.add && c.gold) wallet.AddGoldWithEffect(c.amount);
        if (c.add && !c.gold) wallet.AddGemWithEffect(c.amount);
        if (!c.add && c.gold) {
            EXPECT_TRUE(wallet.SubGoldWithEffect(c.amount));
        }
        if (!c.add && !c.gold) {
            EXPECT_TRUE(wallet.SubGemWithEffect(c.amount));
        }
        // The record and the file hold the result before the first step is shown.
        EXPECT_EQ(c.gold ? data.Gold : data.Gem, c.steps.back());
        EXPECT_EQ(Stored(), data.ToJson());
        EXPECT_EQ(tw::PlayerPrefs::Store().CommitCount(), commits + 1);
        EXPECT_FALSE(tw::PlayerPrefs::Store().HasPendingChanges());
        // One announcement has come although no frame has run: the first step is shown within the
        // call itself.
        ASSERT_EQ((c.gold ? goldSeen : gemSeen).size(), 1u);
        EXPECT_TRUE(wallet.counting());

        // Zero changes of the stored text, because the steps move only what is shown.
        EXPECT_EQ(RunCountingSaves(0.5), 0);
        EXPECT_EQ(c.gold ? goldSeen : gemSeen, c.steps);
        EXPECT_TRUE((c.gold ? gemSeen : goldSeen).empty());
        EXPECT_FALSE(wallet.counting());
        EXPECT_EQ(wallet.ShownGold(), data.Gold);
        EXPECT_EQ(wallet.ShownGem(), data.Gem);
    }
}

TEST_F(WalletFixture, APriceIsRefusedWhenTheCommittedBalanceCannotPayItHoweverFastTheTaps) {
    struct Case {
        const char* name;
        int gold, gem;  // the balance
        Wallet::Change price;
        int paidTimes;  // of three taps in one frame
    };
    int things = 0;
    const auto thing = [&things] { ++things; };
    // With 450 gold and a price of 200, the taps leave 250, then 50, and the third is refused. A
    // price in both currencies needs both balances to cover it. Positive amounts take nothing, so
    // they go through even from zero.
    const Case cases[] = {
        {"gold for two", 450, 0, {.gold = -200, .apply = thing}, 2},
        {"gems for one", 0, 25, {.gem = -20, .apply = thing}, 1},
        {"gold and gems", 100, 5, {.gold = -100, .gem = -5, .apply = thing}, 1},
        {"exactly none", 0, 0, {.gold = -1, .apply = thing}, 0},
        {"a payout never", 0, 0, {.gold = 10, .gem = 1, .apply = thing}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.Gold = c.gold;
        data.Gem = c.gem;
        things = 0;
        int paid = 0;
        // No frame runs between the taps, so each one is judged by what the tap before it left in
        // the record.
        for (int tap = 0; tap < 3; ++tap)
            if (wallet.Commit(c.price)) ++paid;
        EXPECT_EQ(paid, c.paidTimes);
        // The thing bought is handed over by apply, which must run once for each paid tap and not
        // at all for a refused one.
        EXPECT_EQ(things, c.paidTimes);
        EXPECT_GE(data.Gold, 0);
        EXPECT_GE(data.Gem, 0);
        EXPECT_EQ(data.Gold, c.gold + c.paidTimes * c.price.gold);
        EXPECT_EQ(data.Gem, c.gem + c.paidTimes * c.price.gem);
        app.RunFor(0.3);
        EXPECT_EQ(wallet.ShownGold(), data.Gold);
        EXPECT_EQ(UserDataSave::FromJson(Stored()).record->Gold, data.Gold);
    }
}

TEST_F(WalletFixture, AChangeAndItsMarkersReachTheFileInOneCommitEvenWhenAFlushComesBetween) {
    tw::KeyValueStore& store = tw::PlayerPrefs::Store();
    // Flushes whatever the setup left pending, so that the count starts from a settled store.
    store.CommitFrame();
    const int64_t commits = store.CommitCount();
    ASSERT_TRUE(wallet.Commit({.gold = -150, .apply = [&] {
                                   data.Boosters[0] += 2;
                                   tw::PlayerPrefs::SetInt("CLAIM_MARK", 1);
                                   // Inside apply this call must not write yet: the commit count
                                   // stays put and the changes remain pending. Otherwise the
                                   // marker could be on file without the gold it belongs to.
                                   tw::PlayerPrefs::Save();  // a pause in the middle
                                   EXPECT_EQ(store.CommitCount(), commits);
                                   EXPECT_TRUE(store.HasPendingChanges());
                               }}));
    EXPECT_EQ(store.CommitCount(), commits + 1);
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(tw::PlayerPrefs::GetInt("CLAIM_MARK"), 1);
    EXPECT_EQ(UserDataSave::FromJson(Stored()).record->Boosters[0], data.Boosters[0]);
}

TEST(Wallet, StepsAreAFiftiethOfASecondApart) {
    // At 100 frames a second every wait is two frames, so the count takes its nominal 0.2 s.
    tw::TestApp app(tw::TestAppOptions{.frameTime = 0.01});
    auto& host = tw::GameObject::Create("DataGameManager").AddComponent<WalletHost>();
    int steps = 0;
    auto token = DelegateManager::OnChangeGoldCallback.Add([&] { ++steps; });
    host.wallet.AddGoldWithEffect(100);
    EXPECT_EQ(host.data.Gold, 300);
    EXPECT_TRUE(tw::PlayerPrefs::HasKey("USER_DATA"));
    app.RunFor(0.1);
    // The first step falls at 0 s and the next ones every 0.02 s. The sixth is due right at 0.1 s,
    // so it may or may not be in yet.
    EXPECT_GE(steps, 5);
    EXPECT_LE(steps, 6);
    app.RunFor(0.11);
    // 100 divides evenly into ten steps of 10, the last due at 0.18 s, and 0.21 s have now passed.
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(host.wallet.ShownGold(), 300);
    DelegateManager::OnChangeGoldCallback.Remove(token);
}

TEST_F(WalletFixture, AddingHaltsWhilePausedTakingFinishesOnRealTime) {
    tw::Time::SetTimeScale(0);
    // The steps are 5 gold and 2 gems. While paused, gold stays at its first step, 205, but gems
    // run all ten steps down to 30.
    wallet.AddGoldWithEffect(50);
    ASSERT_TRUE(wallet.SubGemWithEffect(20));
    app.RunFor(1.0);
    EXPECT_EQ(goldSeen.size(), 1u);  // waits on game time: stuck at the first step
    EXPECT_EQ(wallet.ShownGold(), 205);
    EXPECT_EQ(data.Gold, 250);
    EXPECT_EQ(gemSeen.size(), 10u);
    EXPECT_EQ(wallet.ShownGem(), 30);
    tw::Time::SetTimeScale(1);
    // Game time moves again, and the nine gold steps still open bring the total to ten.
    app.RunFor(0.5);
    EXPECT_EQ(wallet.ShownGold(), 250);
    EXPECT_EQ(goldSeen.size(), 10u);
    auto stored = UserDataSave::FromJson(Stored());
    ASSERT_TRUE(stored.record);
    EXPECT_EQ(stored.record->Gold, 250);
    EXPECT_EQ(stored.record->Gem, 30);
}

TEST(Wallet, AStoppedCountShowsTheRecordAtOnce) {
    tw::TestApp app;
    auto& host = tw::GameObject::Create("DataGameManager").AddComponent<WalletHost>();
    host.wallet.AddGoldWithEffect(100);
    app.Step();
    EXPECT_LT(host.wallet.ShownGold(), 300);
    // Stopping the routines cuts the count off before its last step. One frame later the shown
    // balance must equal the record, and counting must be over.
    host.StopAllRoutines();
    app.Step();
    EXPECT_EQ(host.wallet.ShownGold(), 300);
    EXPECT_FALSE(host.wallet.counting());
}

TEST_F(WalletFixture, TwoAnimationsAtOnceEndOnTheSum) {
    wallet.AddGoldWithEffect(125);
    // Three frames put the first count under way, so the next two overlap with it. The record must
    // hold the plain sum, 350, however the steps interleave.
    app.Step(3);
    wallet.AddGoldWithEffect(33);
    wallet.SubGoldWithEffect(8);
    app.RunFor(0.5);
    EXPECT_EQ(data.Gold, 200 + 125 + 33 - 8);
    EXPECT_EQ(UserDataSave::FromJson(Stored()).record->Gold, 350);
}

TEST_F(WalletFixture, SoundPlaysBeforeTheFirstStep) {
    std::vector<std::string> order;
    // Notes how many gold steps had been announced when the sound played; the 0 expected below
    // proves that the sound came first.
    wallet.sounds.addGold = [&] { order.push_back("addGold:" + std::to_string(goldSeen.size())); };
    wallet.sounds.addGem = [&] { order.push_back("addGem"); };
    wallet.sounds.subGoldGem = [&] { order.push_back("sub"); };
    wallet.AddGoldWithEffect(10);
    wallet.AddGemWithEffect(10);
    wallet.SubGoldWithEffect(10);
    wallet.SubGemWithEffect(10);
    EXPECT_EQ(order, (std::vector<std::string>{"addGold:0", "addGem", "sub", "sub"}));
    app.RunFor(0.5);
}

TEST(Wallet, CountFinishesWhenTheCallerGoesAway) {
    tw::TestApp app;
    auto& host = tw::GameObject::Create("DataGameManager").AddComponent<WalletHost>();
    // A popup starts the count and closes in the same frame; the runner carries on.
    tw::GameObject& popup = tw::GameObject::Create("EndGamePopup");
    host.wallet.AddGoldWithEffect(40);
    tw::Destroy(popup);
    app.RunFor(0.5);
    EXPECT_EQ(host.data.Gold, 240);
}

TEST(Wallet, EverySaveGoesThroughTheOwnersSave) {
    tw::TestApp app;
    auto& host = tw::GameObject::Create("DataGameManager").AddComponent<CountingSaveHost>();
    host.wallet.AddGold(1);
    host.wallet.SubGem(1);
    EXPECT_EQ(host.saves, 2);
    host.wallet.AddGoldWithEffect(125);
    EXPECT_TRUE(host.wallet.SubGemWithEffect(7));
    // 125 gold and 7 gems both leave a remainder and take eleven steps each, yet add just one save
    // apiece to the two plain changes.
    EXPECT_EQ(host.saves, 4);  // one per change, at once
    app.RunFor(0.5);
    EXPECT_EQ(host.saves, 4);
    EXPECT_FALSE(tw::PlayerPrefs::HasKey("USER_DATA"));
}

}  // namespace
