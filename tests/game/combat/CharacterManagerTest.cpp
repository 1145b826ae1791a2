#include "engine/render/SpriteRenderer.h"
#include "game/combat/CombatTuning.h"
#include "game/data/DataGameManager.h"
#include "tests/game/combat/FighterArena.h"

using namespace tw;

namespace {

class CharacterManagerTest : public FighterArena {
protected:
    void SetUp() override {
        FighterArena::SetUp();
        player = &SpawnHero({-2, 0});
        enemy = &SpawnEnemy({2, 0});
    }
    // The player's fist on the enemy's head.
    void Punch() { Touch(Limb(*player, "LowerArmR"), Limb(*enemy, "Head")); }

    GameObject* player = nullptr;
    GameObject* enemy = nullptr;
};

}  // namespace

TEST_F(CharacterManagerTest, FightersTakeTheirStatsFromTheTables) {
    // Hero 0 at level 1: attack 10, health 100 in the shipped tables.
    EXPECT_EQ(Fighter(*player).attack, 10);
    EXPECT_EQ(Fighter(*player).health, 100);
    EXPECT_EQ(Fighter(*player).maxHealth, 100);
    CharacterManager& e = Fighter(*enemy);
    e.LoadDataForEnemy(6, 55);
    EXPECT_EQ(e.attack, 6);
    EXPECT_EQ(e.health, 55);
    EXPECT_EQ(e.maxHealth, 55);
    Fighter(*player).LoadDataForEnemy(1, 1);
    EXPECT_EQ(Fighter(*player).health, 100) << "enemy data never lands on the player";
}

TEST_F(CharacterManagerTest, EveryEnemyOfATryOutHasAThousandHealthAndFiveAttack) {
    DataGameManager::Instance().RuntimeData().IsTryGame = true;
    GameObject& tried = Spawn(HeroesHolder::EnemyInGamePath(7), {6, 0});
    DataGameManager::Instance().RuntimeData().IsTryGame = false;
    EXPECT_EQ(Fighter(tried).health, 1000);
    EXPECT_EQ(Fighter(tried).maxHealth, 1000);
    EXPECT_EQ(Fighter(tried).attack, 5);
}

// One accepted hit opens a window on both sides: the game runs at half speed, the struck limb
// flashes, and for collisionTime seconds of scaled time nothing lands on either fighter.
TEST_F(CharacterManagerTest, AHitOpensACollisionWindowInSlowMotion) {
    CharacterManager& p = Fighter(*player);
    CharacterManager& e = Fighter(*enemy);
    const SpriteRenderer* head = Limb(*enemy, "Head").GetComponent<SpriteRenderer>();
    p.collisionTime = e.collisionTime = 2.5f;
    e.health = e.maxHealth = 500;

    Punch();
    EXPECT_EQ(e.health, 485);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(head->color(), e.victimColor);

    // 2.4 s of scaled time is 4.8 s of real time at half speed: still inside the window.
    app.RunFor(4.8);
    Punch();
    Touch(Limb(*enemy, "LowerArmR"), Limb(*player, "Head"));
    EXPECT_EQ(e.health, 485) << "ignored during the window";
    EXPECT_EQ(p.health, p.maxHealth);
    EXPECT_TRUE(e.HasCollision());

    app.RunFor(0.3);  // past 2.5 s of scaled time
    EXPECT_FALSE(e.HasCollision());
    EXPECT_FALSE(p.HasCollision());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(head->color(), Color::White());

    Punch();
    EXPECT_EQ(e.health, 470);
}

TEST_F(CharacterManagerTest, AHitOnceTheEndIsAnnouncedSlowsToAQuarter) {
    GameplayManager::PreparedEnds = true;
    Touch(Limb(*enemy, "LowerArmR"), Limb(*player, "Head"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
}

// 35 on 20 health leaves 0, knocks the fighter out once, and nothing lands after that.
TEST_F(CharacterManagerTest, HealthStopsAtZeroAndAKnockOutHappensOnce) {
    CharacterManager& e = Fighter(*enemy);
    e.health = 20;
    e.AddDamage(35);
    EXPECT_EQ(e.health, 0);
    const auto& joints = Weapons(*enemy).joint2ds;
    for (const auto& j : joints)
        EXPECT_FALSE(j->enabled());
    // Put one limb back: a second knock-out would scatter it again.
    Joint2D& neck = *Limb(*enemy, "Head").GetComponent<Joint2D>();
    neck.SetEnabled(true);
    e.AddDamage(35);
    e.collisionTime = 0.05f;
    Punch();
    EXPECT_EQ(e.health, 0);
    EXPECT_TRUE(neck.enabled());

    CharacterManager& p = Fighter(*player);
    p.AddDamage(-50);
    EXPECT_EQ(p.health, p.maxHealth) << "never above full";
}

TEST_F(CharacterManagerTest, HealingTruncatesAndStopsAtFullHealth) {
    CharacterManager& p = Fighter(*player);
    struct Case {
        int health, maxHealth;
        float percent;
        int expected;
    };
    for (const Case& c : {Case{1, 500, 100, 500}, Case{455, 500, 10, 500}, Case{100, 333, 10, 133},
                          Case{0, 99, 50, 49}}) {
        p.health = c.health;
        p.maxHealth = c.maxHealth;
        p.AddHealth(c.percent);
        EXPECT_EQ(p.health, c.expected)
            << c.health << " of " << c.maxHealth << " + " << c.percent << "%";
    }
}

// Two fighters that really meet: the player's root is dragged into the enemy until a limb lands.
TEST_F(CharacterManagerTest, AReallyCollidingPairTradesAHitAndFliesApart) {
    CharacterManager& p = Fighter(*player);
    CharacterManager& e = Fighter(*enemy);
    e.health = e.maxHealth = p.health = p.maxHealth = 1000;
    app.RunFor(1.2);  // the weapons of neither side; limbs settle
    Rigidbody2D& root = *p.rootBody;
    const bool met = app.RunUntil(
        [&] {
            if (!p.HasCollision()) root.MovePosition(root.position() + Vec2{0.15f, 0});
            return p.HasCollision() && e.HasCollision();
        },
        400);
    ASSERT_TRUE(met);
    EXPECT_TRUE(p.health < 1000 || e.health < 1000);
    app.RunFor(0.3);
    EXPECT_LT(p.rootBody->position().x + 0.5f, e.rootBody->position().x);
    EXPECT_LT(p.rootBody->velocity().x, 0);
    EXPECT_GT(e.rootBody->velocity().x, 0);
}
