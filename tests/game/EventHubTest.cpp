/*
 * Checks how the game's static delegates behave when listeners come and go, both between raises
 * and in the middle of one. Two small components subscribe when enabled and unsubscribe when
 * disabled, as the game's widgets do, and record what they hear. The delegates outlive each test,
 * so the fixture empties them first and afterwards demands that no handler is left. The last tests
 * put a real GameManager in a scene to check steering events and what happens to a second
 * instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/core/DelegateManager.h"
#include "game/core/GameManager.h"
#include "game/data/UserDataSave.h"

namespace {

// A balance text as the widgets do it: listens only while enabled.
class GoldText : public tw::Behaviour {
public:
    // Not owned. It may be set after the component is added, because the handler reads it when the
    // event is raised and not when it subscribes.
    UserDataSave* data = nullptr;
    std::vector<int> shown;
    void OnEnable() override {
        token = DelegateManager::OnChangeGoldCallback.Add([this] { shown.push_back(data->Gold); });
    }
    // The handler captures this, so it has to go before the component does; otherwise a later
    // raise would call into a destroyed object.
    void OnDisable() override { DelegateManager::OnChangeGoldCallback.Remove(token); }

private:
    DelegateManager::OnChangeGoldDelegate::Token token;
};

// The ragdoll rig's side of steering.
class SteeringListener : public tw::Behaviour {
public:
    std::vector<bool> heard;
    // The event carries no arguments, so the handler reads isMove itself and records its value at
    // the moment of the raise.
    void OnEnable() override {
        token =
            GameManager::OnMove.Add([this] { heard.push_back(GameManager::Instance()->isMove); });
    }
    void OnDisable() override { GameManager::OnMove.Remove(token); }

private:
    GameManager::Touch::Token token;
};

struct EventHub : ::testing::Test {
    // These delegates live for the whole run; whatever an earlier test left there is not ours.
    void SetUp() override {
        DelegateManager::OnChangeGoldCallback.Clear();
        DelegateManager::OnUpdateTotalPlaytimeCallback.Clear();
        DelegateManager::OnUpdateRemainingTimeCallback.Clear();
        DelegateManager::OnNotifyUpgradeCallback.Clear();
        GameManager::OnMove.Clear();
    }
    // Checks instead of clearing, so a listener that failed to unsubscribe fails its own test and
    // not a later one.
    void TearDown() override {
        // Every listener of these tests removed itself.
        EXPECT_FALSE(DelegateManager::OnChangeGoldCallback.HasHandlers());
        EXPECT_FALSE(DelegateManager::OnUpdateTotalPlaytimeCallback.HasHandlers());
        EXPECT_FALSE(DelegateManager::OnUpdateRemainingTimeCallback.HasHandlers());
        EXPECT_FALSE(DelegateManager::OnNotifyUpgradeCallback.HasHandlers());
        EXPECT_FALSE(GameManager::OnMove.HasHandlers());
    }
};

TEST_F(EventHub, ChangingGoldWithNoListenerDoesNothing) {
    UserDataSave data;
    data.SetGOLD(10);
    EXPECT_EQ(data.Gold, 10);
    // Nothing to call, nothing failed.
    DelegateManager::DlgOnUpdateTotalPlaytime(true, 1, 2);
    DelegateManager::DlgOnUpdateRemainingTime(false, 1, 2, 3);
}

TEST_F(EventHub, HiddenWidgetHearsNothingAndShownAgainHearsEachChangeOnce) {
    tw::TestApp app;
    UserDataSave data;
    tw::GameObject& go = tw::GameObject::Create("GoldText");
    GoldText& text = go.AddComponent<GoldText>();
    text.data = &data;

    data.SetGOLD(1);
    go.SetActive(false);
    data.SetGOLD(2);
    go.SetActive(true);
    data.SetGOLD(3);
    // Hiding and showing again must end with one subscription; with two, the next change would be
    // recorded twice.
    go.SetActive(false);
    go.SetActive(true);
    data.SetGOLD(4);
    data.Gold = 5;  // the plain field is silent
    // The change to 2 came while the widget was hidden. It is neither heard then nor delivered
    // later.
    EXPECT_EQ(text.shown, (std::vector<int>{1, 3, 4}));
    tw::Destroy(go);
    // Gives the destruction a frame to take effect, so the widget has unsubscribed before TearDown
    // looks.
    app.Step();
}

TEST_F(EventHub, HandlersRunInOrderAndTwiceWhenAddedTwice) {
    std::string calls;
    auto& cb = DelegateManager::OnNotifyUpgradeCallback;
    auto a = cb.Add([&](bool s) { calls += s ? "A" : "a"; });
    auto b = cb.Add([&](bool s) { calls += s ? "B" : "b"; });
    // The same code as the first handler but a separate subscription, with its own token and its
    // own place at the end.
    auto a2 = cb.Add([&](bool s) { calls += s ? "A" : "a"; });
    cb.Invoke(true);
    cb.Remove(a);
    cb.Invoke(false);
    // The first raise gives ABA. Removing the first token leaves B and the second A, so the raise
    // with false adds ba.
    EXPECT_EQ(calls, "ABAba");
    EXPECT_FALSE(cb.Remove(a));  // a token removes once
    cb.Remove(b);
    cb.Remove(a2);
}

TEST_F(EventHub, ClearingDuringARaiseCallsNoFurtherHandlerAndLeavesNone) {
    auto& cb = DelegateManager::OnNotifyUpgradeCallback;
    std::string calls;
    auto first = cb.Add([&](bool) {
        calls += "1";
        cb.Clear();
        cb.Add([&](bool) { calls += "L"; });  // added after the clear: kept for the next raise
    });
    auto second = cb.Add([&](bool) { calls += "2"; });
    cb.Invoke(true);
    EXPECT_EQ(calls, "1");
    cb.Invoke(true);
    // The second raise adds L alone: the first handler was cleared even though it was running at
    // the time.
    EXPECT_EQ(calls, "1L");
    // A token from before the clear no longer matches anything, so removing it reports false and
    // leaves other handlers alone.
    EXPECT_FALSE(cb.Remove(first));
    EXPECT_FALSE(cb.Remove(second));
    cb.Clear();
    EXPECT_FALSE(cb.HasHandlers());
}

TEST_F(EventHub, ChangesDuringARaiseAreSafe) {
    auto& cb = DelegateManager::OnUpdateRemainingTimeCallback;
    std::string calls;
    // Declared ahead of the handlers because they capture the tokens by reference and use them
    // while a raise is running.
    DelegateManager::OnUpdateRemainingTime::Token first, second, late, self;
    // The first handler removes the second (whose owner may already be gone) and adds a late one.
    first = cb.Add([&](bool, int, int, int) {
        calls += "1";
        cb.Remove(second);
        // The first handler runs in both raises; the guard keeps it from adding a second late one.
        if (!late) late = cb.Add([&](bool, int, int, int) { calls += "L"; });
    });
    second = cb.Add([&](bool, int, int, int) { calls += "2"; });
    self = cb.Add([&](bool, int, int, int) {
        calls += "S";
        // A handler may remove itself while it runs. It finishes this call and is absent from the
        // next raise.
        cb.Remove(self);
    });
    DelegateManager::DlgOnUpdateRemainingTime(false, 0, 1, 2);
    EXPECT_EQ(calls, "1S");  // the late one waits for the next raise
    DelegateManager::DlgOnUpdateRemainingTime(false, 0, 1, 1);
    EXPECT_EQ(calls, "1S1L");
    // The first and the late handler remain; the second and the self-removing one are gone.
    EXPECT_EQ(cb.Count(), 2u);
    cb.Remove(first);
    cb.Remove(late);
}

TEST_F(EventHub, NestedRaiseAndRemovalOfALaterAddition) {
    auto& cb = DelegateManager::OnUpdateTotalPlaytimeCallback;
    std::vector<int> seen;
    DelegateManager::OnUpdateTotalPlaytime::Token outer, added;
    outer = cb.Add([&](bool end, int mm, int ss) {
        seen.push_back(mm * 60 + ss);
        // The nested raise passes true, which stops the handler from raising again without end.
        if (!end) {
            added = cb.Add([&](bool, int, int) { seen.push_back(-1); });
            cb.Remove(added);  // added and removed within the raise: never runs
            DelegateManager::DlgOnUpdateTotalPlaytime(true, 0, 5);
        }
    });
    DelegateManager::DlgOnUpdateTotalPlaytime(false, 1, 0);
    // The outer raise records 1 * 60 + 0 = 60 and the nested one 0 * 60 + 5 = 5. A -1 would mean
    // that the removed addition had run.
    EXPECT_EQ(seen, (std::vector<int>{60, 5}));
    EXPECT_EQ(cb.Count(), 1u);
    cb.Remove(outer);
}

TEST_F(EventHub, SteeringStartAndReleaseEachRaiseOnMove) {
    tw::TestApp app;
    tw::SceneManager::Register("MainGameplay", [](tw::Scene&) {
        tw::GameObject::Create("GameManager").AddComponent<GameManager>();
        tw::GameObject::Create("Rig").AddComponent<SteeringListener>();
    });
    app.LoadScene("MainGameplay");
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_FALSE(gm->isMove);

    // What the touch input does on a direction, then on release.
    gm->isMove = true;
    // The flag is set before the raise because listeners read it during the call; the other order
    // would record the old value.
    gm->EventMove();
    gm->isMove = false;
    gm->EventMove();
    auto* rig = tw::FindObjectOfType<SteeringListener>();
    EXPECT_EQ(rig->heard, (std::vector<bool>{true, false}));

    tw::SceneManager::Register("Menu", [](tw::Scene&) {});
    // Loading another scene destroys the listener too, which unsubscribes it as TearDown requires.
    app.LoadScene("Menu");
    EXPECT_EQ(GameManager::Instance(), nullptr);  // gone with its match
}

TEST_F(EventHub, SecondGameManagerRemovesOnlyItself) {
    tw::TestApp app;
    tw::GameObject& a = tw::GameObject::Create("A");
    GameManager& first = a.AddComponent<GameManager>();
    tw::GameObject& b = tw::GameObject::Create("B");
    b.AddComponent<GameManager>();
    app.Step();
    EXPECT_EQ(GameManager::Instance(), &first);
    // The duplicate takes away its component but leaves its object, which may carry other
    // components.
    EXPECT_EQ(b.GetComponent<GameManager>(), nullptr);
    EXPECT_EQ(tw::FindGameObject("B"), &b);
}

}  // namespace
