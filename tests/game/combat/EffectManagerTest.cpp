#include <set>

#include "engine/render/TextMesh.h"
#include "game/combat/DamageText.h"
#include "tests/game/combat/FighterArena.h"

using namespace tw;

namespace {

class EffectManagerTest : public FighterArena {
protected:
    void SetUp() override {
        FighterArena::SetUp();
        effects = EffectManager::Instance();
        ASSERT_NE(effects, nullptr);
    }
    size_t Made() const { return effects->transform().childCount(); }
    EffectManager* effects = nullptr;
};

}  // namespace

// Ten hits in quick succession each get a smoke of their own; once the first ones' 3 s are up
// their objects come back instead of new ones.
TEST_F(EffectManagerTest, EffectsAreReusedOnceTheirThreeSecondsAreUp) {
    std::set<const GameObject*> first;
    for (int i = 0; i < 10; ++i) {
        GameObject* smoke =
            effects->GetEffectPooling(EffectManager::EffectType::smokeEffect, "", false);
        ASSERT_NE(smoke, nullptr);
        first.insert(smoke);
        app.RunFor(0.1);
    }
    EXPECT_EQ(first.size(), 10u);
    EXPECT_EQ(Made(), 10u);
    app.RunFor(2.45);  // the first five smokes are past their 3 s
    for (int i = 0; i < 5; ++i) {
        GameObject* smoke =
            effects->GetEffectPooling(EffectManager::EffectType::smokeEffect, "", false);
        EXPECT_TRUE(first.count(smoke)) << "reused";
        EXPECT_TRUE(smoke->activeSelf());
    }
    EXPECT_EQ(Made(), 10u);
    // Other kinds keep pools of their own.
    effects->MakeEffect(EffectManager::EffectType::bloodEffect, {1, 2}, "", true);
    EXPECT_EQ(Made(), 11u);
}

// A damage text pops up, grows from 0.005 to 0.03 and is back in the pool after 0.3 s of scaled
// time: 0.6 s of real time while the game runs at half speed.
TEST_F(EffectManagerTest, DamageTextReturnsAfterThreeTenthsOfScaledTime) {
    Time::SetTimeScale(0.5f);
    effects->MakeEffect(EffectManager::EffectType::damageText, {0, 1}, "HEAD PUNCH", false);
    GameObject* text = effects->transform().GetChild(0)
                           ? &effects->transform().GetChild(0)->gameObject()
                           : nullptr;
    ASSERT_NE(text, nullptr);
    DamageText& label = *text->GetComponent<DamageText>();
    EXPECT_EQ(label.damageText->text(), "HEAD PUNCH");
    EXPECT_EQ(label.damageText->color(), label.enemyColor);
    EXPECT_FLOAT_EQ(text->transform().localScale().x, DamageText::kStartScale);
    EXPECT_EQ(text->transform().position(), (Vec2{0, 1}));
    app.RunFor(0.55);
    EXPECT_TRUE(text->activeSelf());
    EXPECT_NEAR(text->transform().localScale().x, DamageText::kEndScale, 1e-4f);
    app.RunFor(0.1);
    EXPECT_FALSE(text->activeSelf());
    EXPECT_EQ(ObjectPool::Count(EffectManager::PoolKey(EffectManager::EffectType::damageText)), 1u);

    effects->MakeEffect(EffectManager::EffectType::damageText, {0, 1}, "LEG KICK", true);
    EXPECT_TRUE(text->activeSelf()) << "the same label, shown again";
    EXPECT_EQ(label.damageText->text(), "LEG KICK");
    EXPECT_EQ(label.damageText->color(), label.playerColor);
}

// A match makes its effects when it starts: parked, switched off, and handed out by hits without
// anything new being made until more are showing than were made.
TEST_F(EffectManagerTest, PoolsSizedAtTheStartServeHitsWithoutMakingMore) {
    EffectManager& ready = GameObject::Create("ReadyEffects").AddComponent<EffectManager>();
    EffectTemplates::Configure(ready);
    ready.poolSizeAtStart = {1, 2, 0, 1};
    app.Step();
    ASSERT_EQ(EffectManager::Instance(), &ready);
    ASSERT_EQ(ready.transform().childCount(), 4);
    for (const auto& child : ready.gameObject().children())
        EXPECT_FALSE(child->activeSelf()) << child->name();
    using Type = EffectManager::EffectType;
    EXPECT_EQ(ObjectPool::Count(EffectManager::PoolKey(Type::smokeEffect)), 2u);
    EXPECT_EQ(ObjectPool::Count(EffectManager::PoolKey(Type::explosionEffect)), 0u);
    for (int i = 0; i < 2; ++i) {
        GameObject* smoke = ready.GetEffectPooling(Type::smokeEffect, "", false);
        ASSERT_NE(smoke, nullptr);
        EXPECT_TRUE(smoke->activeSelf());
        EXPECT_EQ(smoke->parent(), &ready.gameObject());
    }
    ready.MakeEffect(Type::damageText, {0, 1}, "LEG KICK", false);
    EXPECT_EQ(ready.transform().childCount(), 4);
    ready.GetEffectPooling(Type::smokeEffect, "", false);
    EXPECT_EQ(ready.transform().childCount(), 5) << "a third smoke at once is made";
}
