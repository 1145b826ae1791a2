// The match controller in the real arena: turns of one or two enemies, the knock-out sequence
// and its timing, the end with its ad and popup, spawning out of view and free weapons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/services/local/LocalAnalytics.h"
#include "engine/testing/ServiceControls.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/FreeWeaponManager.h"
#include "game/combat/MatchTimeScale.h"
#include "game/combat/WeaponDetail.h"
#include "game/combat/WeaponEnemy.h"
#include "game/core/DelegateManager.h"
#include "game/services/AdsManger.h"
#include "game/services/QuillManager.h"
#include "tests/game/MatchTestUtil.h"

namespace {

using namespace matchtest;
using tw::GameObject;

std::vector<std::string> AdEvents(tw::TestApp& app) {
    std::vector<std::string> names;
    for (const auto& e : tw::ServiceControls(app.engine()).analytics().events())
        if (e.name == "CallPopupInGame" || e.name == "CallRewardInGame") names.push_back(e.name);
    return names;
}

// Knocks out a fighter and runs until it is gone: 2.5 s of game time, which a hit's slow motion
// elsewhere in the arena may stretch (how the others fight differs with the build's standard
// library, whose sort and containers order ties their own way).
void KnockOut(tw::TestApp& app, GameplayManager& match, const tw::Ref<GameObject>& fighter) {
    ASSERT_TRUE(fighter);
    match.CheckEndGame(*fighter.Get());
    app.RunFor(GameplayManager::kKnockOutSeconds - 0.05);
    EXPECT_TRUE(fighter) << "still there before its 2.5 s are out";
    EXPECT_TRUE(app.RunUntil([&] { return !fighter; }, 600));
}

// Knocks out the fighter whose fall ends the match and runs until the end (a hit's slow motion
// elsewhere in the arena may stretch the pause).
void KnockOutToTheEnd(tw::TestApp& app, GameplayManager& match,
                      const tw::Ref<GameObject>& fighter) {
    ASSERT_TRUE(fighter);
    match.CheckEndGame(*fighter.Get());
    // Waiting for the flag copes with a stretched pause, and the limit of 600 turns a match that
    // never ends into a failed expectation instead of a hang.
    EXPECT_TRUE(app.RunUntil([] { return GameplayManager::EndGame; }, 600));
}

class MatchController : public ::testing::Test {
protected:
    // The time scale is set through a static call, so it is put back here even when an ASSERT ends
    // a test early.
    void TearDown() override { tw::Time::SetTimeScale(1); }
    tw::TestApp app;
    EndPopups popups;
};

TEST_F(MatchController, ThreeEnemiesOneAtATimeCountDownAndOnlyTheLastBringsTheLetters) {
    StartGameData(app);
    GameplayManager& match = OpenMatch(app, 9);  // three rows, one at a time
    ASSERT_EQ(match.TurnType, EnemyTurnType::OnePerTurn);
    ASSERT_EQ(match.EnemyCount(), 3);
    EXPECT_EQ(match.CurrentEnemyCount, 3);
    EXPECT_EQ(match.GetCurrentEnemyIndex(), 0);

    for (int expected = 3; expected > 1; --expected) {
        const tw::Ref<GameObject> fallen = match.Enemy_1;
        ASSERT_TRUE(fallen);
        match.CheckEndGame(*fallen.Get());
        for (int i = 0; i < 150; ++i) {  // the whole pause between enemies
            app.Step();
            EXPECT_FALSE(LettersShown());
            EXPECT_FALSE(GameplayManager::PreparedEnds);
        }
        EXPECT_FALSE(fallen) << "the beaten enemy goes after 2.5 s";
        EXPECT_EQ(match.CurrentEnemyCount, expected - 1);
        ASSERT_TRUE(match.Enemy_1) << "the next enemy comes at once";
        EXPECT_EQ(match.GetCurrentEnemyIndex(), 3 - (expected - 1));
        EXPECT_FALSE(GameplayManager::EndGame);
    }
    // The third: the letters show during the pause, then the match ends won.
    match.CheckEndGame(*match.Enemy_1.Get());
    EXPECT_TRUE(GameplayManager::PreparedEnds);
    app.RunFor(2.0);
    EXPECT_TRUE(LettersShown());
    EXPECT_FALSE(GameplayManager::EndGame);
    app.RunFor(0.6 + kHitStopSeconds);  // the fatal hit's freeze adds a few frames
    EXPECT_TRUE(GameplayManager::EndGame);
    EXPECT_FALSE(LettersShown());
    EXPECT_TRUE(match.Won());
    EXPECT_TRUE(EndPopups::IsOpen(PopupLabel::EndGamePopup));
    EXPECT_EQ(EndPopups::WinFlag(), std::optional<bool>(true));
}

// The enemies still to come are built with the match, switched off and without physics bodies;
// each comes in as one of them, at its spawn point, woken, with its bodies and its weapon.
TEST_F(MatchController, LaterEnemiesAreBuiltWithTheMatchAndWokenOnTheirEntry) {
    StartGameData(app);
    GameplayManager& match = OpenMatch(app, 9);  // three rows, one at a time
    auto waiting = [] {
        std::vector<GameObject*> out;
        for (GameObject* root : tw::SceneManager::GetActiveScene().GetRootGameObjects())
            if (!root->activeSelf() && root->GetComponent<CharacterManager>()) out.push_back(root);
        return out;
    };
    std::vector<GameObject*> kept = waiting();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_GE(match.ReservedCount(), 2);
    for (GameObject* fighter : kept)
        for (auto* body : fighter->GetComponentsInChildren<tw::Rigidbody2D>(true))
            EXPECT_EQ(body->body(), nullptr) << "no body before the entry";
    const tw::Ref<GameObject> second(*kept[0]);

    const tw::Ref<GameObject> first = match.Enemy_1;
    KnockOut(app, match, first);
    ASSERT_TRUE(match.Enemy_1);
    EXPECT_EQ(match.Enemy_1.Get(), second.Get()) << "the one built ahead comes in";
    GameObject& enemy = *match.Enemy_1.Get();
    EXPECT_TRUE(enemy.activeInHierarchy());
    for (auto* body : enemy.GetComponentsInChildren<tw::Rigidbody2D>())
        EXPECT_NE(body->body(), nullptr);
    EXPECT_EQ(waiting().size(), 1u);
    app.Step(2);
    auto* weapons = enemy.GetComponent<WeaponEnemy>();
    ASSERT_NE(weapons, nullptr);
    EXPECT_GT(
        weapons->rightHand->transform().childCount() + weapons->leftHand->transform().childCount(),
        0)
        << "armed on its first frame";
}

int StartingWeapon(const tw::Ref<GameObject>& fighter) {
    auto* weapons = fighter ? fighter->GetComponentInChildren<WeaponManager>() : nullptr;
    return weapons ? weapons->StartingWeaponId() : -1;
}

int WeaponsHeld(const tw::Ref<GameObject>& fighter) {
    auto* weapons = fighter ? fighter->GetComponentInChildren<WeaponManager>() : nullptr;
    int held = 0;
    if (weapons)
        for (auto* hand : {weapons->rightHand.Get(), weapons->leftHand.Get()})
            if (hand) held += hand->transform().childCount();
    return held;
}

// The weapons the fighters on the field start with are built with the match too, and their
// first frame takes exactly those: every weapon they then hold came out of what was built ahead.
// A weapon prepared for the wrong fighter or hand would stay behind, or one would be made anew.
TEST_F(MatchController, StartingWeaponsAreBuiltWithTheMatchAndTakenByTheFightersFirstFrame) {
    struct Case {
        int level;
        bool twoAtOnce;
    } cases[] = {{13, false}, {11, true}};  // levels whose first rows are armed
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StartGameData(app);
        GameplayManager& match = OpenMatch(app, c.level);
        ASSERT_EQ(match.TurnType == EnemyTurnType::TwoPerTurn, c.twoAtOnce);
        const int before = match.ReservedCount();
        app.Step(2);
        const std::vector<const tw::Ref<GameObject>*> fighters = {&match.Player, &match.Enemy_1,
                                                                  &match.Enemy_2};
        int held = 0;
        for (const tw::Ref<GameObject>* fighter : fighters) {
            if (!*fighter) continue;
            EXPECT_EQ(WeaponsHeld(*fighter) > 0, StartingWeapon(*fighter) >= 0);
            held += WeaponsHeld(*fighter);
        }
        EXPECT_GT(WeaponsHeld(match.Enemy_1), 0);
        EXPECT_EQ(before - match.ReservedCount(), held);
        // Two at once keeps nobody for later.
        if (c.twoAtOnce) {
            EXPECT_EQ(match.ReservedCount(), 0);
        }
    }
}

TEST_F(MatchController, TwoAtOnceTheFirstKnockOutOnlyRemovesThatEnemyTheSecondWins) {
    StartGameData(app);
    GameplayManager& match = OpenMatch(app, 7);  // two rows, time_show 1
    ASSERT_EQ(match.TurnType, EnemyTurnType::TwoPerTurn);
    ASSERT_TRUE(match.Enemy_1);
    ASSERT_TRUE(match.Enemy_2);
    EXPECT_NE(match.Enemy_1.Get(), match.Enemy_2.Get());
    const tw::Ref<GameObject> second = match.Enemy_2;

    KnockOut(app, match, second);
    EXPECT_FALSE(second);
    EXPECT_FALSE(match.Enemy_2);
    EXPECT_TRUE(match.Enemy_1) << "the other fights on alone";
    EXPECT_EQ(match.CurrentEnemyCount, 1);
    // PreparedEnds belongs to the knock-out that decides the match, so it stays down while another
    // enemy is standing.
    EXPECT_FALSE(GameplayManager::PreparedEnds);
    EXPECT_FALSE(GameplayManager::EndGame);

    KnockOutToTheEnd(app, match, match.Enemy_1);
    EXPECT_TRUE(GameplayManager::EndGame);
    EXPECT_TRUE(match.Won());
    EXPECT_EQ(EndPopups::WinFlag(), std::optional<bool>(true));
}

TEST_F(MatchController, ThePlayersKnockOutLosesTwoAndAHalfScaledSecondsLater) {
    StartGameData(app);
    GameplayManager& match = OpenMatch(app, 9);
    const tw::Ref<GameObject> player = match.Player;
    ASSERT_TRUE(player);
    // In half-speed slow motion the pause takes twice as long.
    tw::Time::SetTimeScale(0.5f);
    match.CheckEndGame(*player.Get());
    EXPECT_TRUE(GameplayManager::PreparedEnds);
    EXPECT_FALSE(GameplayManager::EndGame);
    app.RunFor(4.9 + kHitStopSeconds);  // the fatal hit's freeze runs on real time
    EXPECT_TRUE(player);
    EXPECT_FALSE(GameplayManager::EndGame);
    app.RunFor(0.15);
    EXPECT_FALSE(player);
    EXPECT_FALSE(match.Player);
    EXPECT_TRUE(GameplayManager::EndGame);
    EXPECT_FALSE(match.Won()) << "lost although enemies remain";
    EXPECT_EQ(match.CurrentEnemyCount, 3);
    EXPECT_EQ(EndPopups::WinFlag(), std::optional<bool>(false));
    EXPECT_FALSE(match.pathGraph->gameObject().activeSelf()) << "the enemies' graph is off";
    GameplayUI* ui = GameplayUI::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->parts.playerUI->activeSelf());
}

TEST_F(MatchController, ADoubleKnockOutIsDecidedByTheFirstEnd) {
    StartGameData(app);
    GameplayManager& match = OpenMatch(app, 1);
    // The last enemy and the player in the same contact: the enemy's report came first.
    match.CheckEndGame(*match.Enemy_1.Get());
    // Both pauses now run side by side. The enemy's ends the match as won, and the player's must
    // not turn that into a loss.
    match.CheckEndGame(*match.Player.Get());
    app.RunFor(GameplayManager::kKnockOutSeconds + 0.1);
    EXPECT_TRUE(GameplayManager::EndGame);
    EXPECT_TRUE(match.Won());
    EXPECT_EQ(EndPopups::WinFlag(), std::optional<bool>(true));
    // A later end changes nothing: no second ad, the result stays.
    QuillManager::Instance()->quillSetting.isTestDevice = false;
    const size_t ads = AdEvents(app).size();
    match.OnEndGame(false);
    EXPECT_TRUE(match.Won());
    EXPECT_EQ(AdEvents(app).size(), ads);
}

TEST_F(MatchController, KnockOutsOfStrangersAreIgnored) {
    StartGameData(app);
    GameplayManager& match = OpenMatch(app, 1);
    GameObject& stranger = GameObject::Create("Stranger");
    match.CheckEndGame(stranger);
    // A stranger's health report changes nothing of the match.
    DelegateManager::OnFighterHealthCallback.Invoke(stranger, false, 1, 2, false);
    app.RunFor(3);
    EXPECT_FALSE(GameplayManager::PreparedEnds);
    EXPECT_FALSE(GameplayManager::EndGame);
    EXPECT_TRUE(match.Enemy_1);
}

// Up to level 6 the end asks for an interstitial only; from level 7 the ads manager decides.
TEST(MatchEnd, LevelSixEndsWithAnInterstitialOnlyLevelSevenAsksTheAdsManager) {
    struct Case {
        int level;
        bool asksAdsManager;
    };
    for (const Case c : {Case{6, false}, Case{7, true}}) {
        SCOPED_TRACE(c.level);
        // A fresh app for each level keeps flags, counters and logged events of one case out of
        // the next. The popups come after it so that they are removed first.
        tw::TestApp app;
        EndPopups popups;
        StartGameData(app);
        GameplayManager& match = OpenMatch(app, c.level);
        // Analytics on, as on a player's phone, so the ad requests show in its log.
        ASSERT_NE(QuillManager::Instance(), nullptr);
        QuillManager::Instance()->quillSetting.isTestDevice = false;
        const size_t before = AdEvents(app).size();
        const int endCount = AdsManger::Instance().CountEndGame();
        // The player's knock-out ends the match with a single report, however many enemies the
        // level has.
        KnockOutToTheEnd(app, match, match.Player);
        ASSERT_TRUE(GameplayManager::EndGame);
        const std::vector<std::string> events = AdEvents(app);
        ASSERT_EQ(events.size(), before + 1);
        if (!c.asksAdsManager) {
            EXPECT_EQ(events.back(), "CallPopupInGame");
            // An unchanged counter shows that the ads manager was not asked. For level 7 only the
            // moved counter is checked, not which of the two ads was requested.
            EXPECT_EQ(AdsManger::Instance().CountEndGame(), endCount);
        } else {
            EXPECT_NE(AdsManger::Instance().CountEndGame(), endCount);
        }
    }
}

TEST(MatchSpawn, EnemiesSpawnOutOfTheStartingView) {
    for (int level : {1, 7, 9}) {
        SCOPED_TRACE(level);
        tw::TestApp app;
        StartGameData(app);
        GameplayManager& match = OpenMatch(app, level);
        tw::Camera* cam = match.cam.Get();
        ASSERT_NE(cam, nullptr);
        ASSERT_TRUE(match.Player);
        // The view starts on the player.
        EXPECT_NEAR(cam->transform().position().x, match.Player->transform().position().x, 3);
        // Taken before any further frame, so the enemies are measured against the view the match
        // starts with.
        const tw::Rect view = cam->WorldBounds();
        for (const auto* enemy : {&match.Enemy_1, &match.Enemy_2}) {
            // Enemy_2 can be empty, as not every level puts two enemies in the arena at once.
            if (!*enemy) continue;
            const tw::Vec2 p = (*enemy)->transform().position();
            // Being 4 units beyond a single side is enough. With a view from x = -10 to 10, an
            // enemy at x = 14 passes whatever its y is.
            const bool outside = p.x >= view.x + view.width + 4 || p.x <= view.x - 4 ||
                                 p.y >= view.y + view.height + 4 || p.y <= view.y - 4;
            EXPECT_TRUE(outside) << p.x << "," << p.y;
        }
    }
}

TEST_F(MatchController, OffViewTestKeepsFiveUnitsOutsideTheView) {
    StartGameData(app);
    GameplayManager& match = OpenMatch(app, 1);
    tw::Camera& cam = *match.cam.Get();
    // With the camera at the origin, a y of 0 lies inside the view, so the first two points are
    // judged by their x alone.
    cam.transform().SetPosition({0, 0});
    const tw::Rect view = cam.WorldBounds();
    const float right = view.x + view.width;
    EXPECT_FALSE(match.IsOffView({right + 4.9f, 0}));
    // The limit itself counts as outside: 4.9 units past the edge is still too near, exactly 5 is
    // far enough.
    EXPECT_TRUE(match.IsOffView({right + 5.f, 0}));
    EXPECT_TRUE(match.IsOffView({0, view.y - 5.f}));
    EXPECT_FALSE(match.IsOffView({0, 0}));
}

TEST_F(MatchController, AFreeWeaponAppearsTwoSecondsAfterItsEffect) {
    StartGameData(app);
    GameplayManager& match = OpenMatch(app, 1);
    auto freeWeapons = [] {
        int n = 0;
        // Without a registry the count is 0. Empty entries and weapons that are not free are
        // skipped.
        if (FreeWeaponManager* registry = FreeWeaponManager::Instance())
            for (const auto& w : registry->freeWeapons)
                if (w && w->GetIsFreeWeapon()) ++n;
        return n;
    };
    auto effects = [] {
        int n = 0;
        // Only root objects are searched, so the effect is found only while it has no parent.
        for (GameObject* root : tw::SceneManager::GetActiveScene().GetRootGameObjects())
            if (root->name() == "WeaponSpawn") ++n;
        return n;
    };
    const int before = freeWeapons();
    match.SpawnRandomWeapon();
    app.Step();
    EXPECT_EQ(effects(), 1);
    // Together with the single step above this stays just under 2 s; the next 0.2 s crosses it,
    // and the last full second passes the 3 s life of the effect.
    app.RunFor(1.9);
    EXPECT_EQ(freeWeapons(), before);
    app.RunFor(0.2);
    EXPECT_EQ(freeWeapons(), before + 1);
    EXPECT_EQ(effects(), 1);
    app.RunFor(1.0);
    EXPECT_EQ(effects(), 0) << "the effect goes after 3 s";
}

}  // namespace
