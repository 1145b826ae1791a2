#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "game/combat/FighterDefinition.h"
#include "game/combat/WeaponPlayer.h"
#include "game/data/DataGameManager.h"
#include "tests/game/combat/FighterArena.h"

using namespace tw;

namespace {

class WeaponTest : public FighterArena {
protected:
    void SetUp() override {
        FighterArena::SetUp();
        registry = FreeWeaponManager::Instance();
        ASSERT_NE(registry, nullptr);
    }

    static GameObject* Held(GameObject& fighter, const char* hand) {
        Transform& t = Limb(fighter, hand).transform();
        return t.childCount() > 0 ? &t.GetChild(0)->gameObject() : nullptr;
    }
    WeaponDetail& GiveRightHand(GameObject& fighter, int id) {
        GameObject& hand = Limb(fighter, "LowerArmR");
        WeaponDetail& w = MakeWeapon(id, hand.transform().position());
        w.SetIsFreeWeapon(false, hand.GetComponent<Rigidbody2D>(), true, "Enemy", true);
        return w;
    }

    FreeWeaponManager* registry = nullptr;
};

}  // namespace

// The hero table gives hero 1 a knife (num 1: right hand only) and hero 4 twin daggers (num 2:
// both hands); hero 0 fights bare-handed.
TEST_F(WeaponTest, HeroesStartWithTheirTableWeapon) {
    struct Case {
        int hero;
        bool right, left;
    };
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{4, true, true}}) {
        SCOPED_TRACE(c.hero);
        DataGameManager::Instance().UserData().CurrentHeroID = c.hero;
        GameObject& hero = SpawnHero({-4.f + 4.f * static_cast<float>(c.hero), 2}, c.hero);
        EXPECT_EQ(Held(hero, "LowerArmR") != nullptr, c.right);
        EXPECT_EQ(Held(hero, "LowerArmL") != nullptr, c.left);
        if (GameObject* w = Held(hero, "LowerArmR")) {
            EXPECT_EQ(w->GetComponent<WeaponDetail>()->Character(), &Fighter(hero));
            EXPECT_GT(w->transform().lossyScale().x, 0);
        }
        if (GameObject* w = Held(hero, "LowerArmL")) {
            EXPECT_LT(w->transform().lossyScale().x, 0);
        }
    }
}

// Half of the hits on a forearm knock its weapon loose (seeded random); hits elsewhere never do.
TEST_F(WeaponTest, ForearmHitsDropTheWeaponHalfTheTime) {
    Random::Shared().Seed(2024);
    GameObject& player = SpawnHero({-2, 0});
    GameObject& enemy = SpawnEnemy({2, 0});
    CharacterManager& p = Fighter(player);
    CharacterManager& e = Fighter(enemy);
    e.health = e.maxHealth = 100000;
    p.collisionTime = e.collisionTime = 0.02f;
    int drops = 0;
    constexpr int kHits = 60;
    for (int i = 0; i < kHits; ++i) {
        if (!Held(enemy, "LowerArmR")) GiveRightHand(enemy, 0);
        Touch(Limb(player, "LowerArmR"), Limb(enemy, "UpperArmR"));  // the upper arm: never
        ASSERT_NE(Held(enemy, "LowerArmR"), nullptr);
        WaitOutWindows(p, e);
        Touch(Limb(player, "LowerLegR"), Limb(enemy, "LowerArmR"));
        if (!Held(enemy, "LowerArmR")) ++drops;
        WaitOutWindows(p, e);
    }
    EXPECT_GT(drops, kHits / 4);
    EXPECT_LT(drops, kHits * 3 / 4);
    EXPECT_EQ(registry->freeWeapons.size(), static_cast<size_t>(drops));
}

// A dropped weapon lies free on its own layer and nobody can take it for 3 s of scaled time;
// then the first empty hand in reach, the left before the right, picks it up.
TEST_F(WeaponTest, ADroppedWeaponIsBlockedForThreeSecondsThenPickedUp) {
    GameObject& enemy = SpawnEnemy({2, 0});
    WeaponDetail& knife = GiveRightHand(enemy, 0);
    knife.SetIsFreeWeapon(true, nullptr, true, "FreeWeapon", false);
    EXPECT_TRUE(knife.GetIsFreeWeapon());
    EXPECT_EQ(knife.gameObject().layer(), CombatLayers::kFreeWeapon);
    EXPECT_EQ(knife.transform().parent(), &registry->transform());
    ASSERT_EQ(registry->freeWeapons.size(), 1u);

    Time::SetTimeScale(0.5f);
    app.RunFor(5.8);  // 2.9 s of scaled time
    EXPECT_FALSE(knife.canUse);
    EXPECT_EQ(Held(enemy, "LowerArmR"), nullptr);
    EXPECT_EQ(Held(enemy, "LowerArmL"), nullptr);
    app.RunFor(0.4);
    EXPECT_EQ(Held(enemy, "LowerArmL"), &knife.gameObject()) << "the left hand goes first";
    EXPECT_FALSE(knife.GetIsFreeWeapon());
    EXPECT_TRUE(registry->freeWeapons.empty());
    EXPECT_EQ(knife.Character(), &Fighter(enemy));
    // It strikes for its new owner only a second later.
    EXPECT_EQ(knife.gameObject().layer(), CombatLayers::kFreeWeapon);
    app.RunFor(2.1);
    EXPECT_EQ(knife.gameObject().layer(), CombatLayers::kEnemy);
}

TEST_F(WeaponTest, AnEmptyHandReachesFiveUnitsExactly) {
    WeaponDetail& near = MakeWeapon(1, {0, 0});
    WeaponDetail& far = MakeWeapon(3, {0, 0});
    near.SetIsFreeWeapon(true, nullptr, true, "FreeWeapon", false);
    far.SetIsFreeWeapon(true, nullptr, true, "FreeWeapon", false);
    ASSERT_FLOAT_EQ(registry->distanceToGetWeapon, 5.f);
    const Vec2 nearAt = near.transform().position(), farAt = far.transform().position();
    EXPECT_EQ(registry->CheckClosestWeapon(nearAt + Vec2{5.0f, 0}), &near) << "on a tie, the first";
    EXPECT_EQ(registry->CheckClosestWeapon(nearAt + Vec2{0, -5.0f}), &near);
    EXPECT_EQ(registry->CheckClosestWeapon(nearAt + Vec2{5.01f, 0}), nullptr);
    far.transform().SetPosition(farAt + Vec2{1, 0});
    EXPECT_EQ(registry->CheckClosestWeapon(farAt + Vec2{1.5f, 0}), &far) << "the nearer one";
}

// At a knock-out every held weapon drops, every limb joint lets go and each limb flies off at
// speed 10 on the "Death" layer.
TEST_F(WeaponTest, AKnockOutScattersTheBodyAndDropsItsWeapons) {
    GameObject& enemy = SpawnEnemy({2, 2});
    WeaponDetail& knife = GiveRightHand(enemy, 0);
    CharacterManager& e = Fighter(enemy);
    e.AddDamage(e.health);
    EXPECT_TRUE(knife.GetIsFreeWeapon());
    EXPECT_EQ(registry->freeWeapons.size(), 1u);
    size_t limbs = 0;
    for (const LimbLayout& l : FighterDefinition::kLimbs) {
        GameObject& limb = Limb(enemy, l.name);
        SCOPED_TRACE(std::string(l.name));
        EXPECT_FALSE(limb.GetComponent<Joint2D>()->enabled());
        EXPECT_EQ(limb.layer(), CombatLayers::kDeath);
        EXPECT_NEAR(limb.GetComponent<Rigidbody2D>()->velocity().Length(), 10.f, 1e-3f);
        ++limbs;
    }
    EXPECT_EQ(limbs, 10u);
    EXPECT_EQ(e.rootBody->velocity(), (Vec2{0, 0}));
    // The pieces rest on the arena and touch nobody.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(CombatLayers::kDeath, CombatLayers::kPlayer));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(CombatLayers::kDeath, CombatLayers::kWall));
    EXPECT_FALSE(e.HasCollision());
}

// A weapon made on its own and freed (the weapon skill's drop) lies in the arena until a hand
// comes by; an already free, usable weapon is left as it lies when freed again.
TEST_F(WeaponTest, AFreeWeaponWaitsInTheArenaForAHand) {
    WeaponDetail& sword = MakeWeapon(3, {6, 4});
    sword.SetIsFreeWeapon(true, nullptr, true, "FreeWeapon", false);
    app.RunFor(3.1);
    ASSERT_TRUE(sword.canUse);
    sword.SetIsFreeWeapon(true, nullptr, true, "FreeWeapon", false);
    EXPECT_TRUE(sword.canUse);
    EXPECT_EQ(registry->freeWeapons.size(), 1u);
    EXPECT_EQ(sword.Character(), nullptr);

    GameObject& hero = SpawnHero({-8, 2});
    app.RunFor(0.2);
    EXPECT_TRUE(sword.GetIsFreeWeapon()) << "out of reach";
    Fighter(hero).rootBody->transform().SetPosition(sword.transform().position() + Vec2{0, 1});
    app.Step(2);
    EXPECT_FALSE(sword.GetIsFreeWeapon());
    EXPECT_EQ(sword.Character(), &Fighter(hero));
}
