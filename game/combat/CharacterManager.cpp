/*
 * Runs one fighter, player or enemy, from its starting numbers to its death. Awake collects the
 * components, Start loads health and attack through Setup, and hits then come in through
 * DetectCollision. That call sets hasCollision_, which refuses further hits until the
 * CollisionWindow routine clears it and undoes the hit's effects. Damage passes through AddDamage,
 * which reports the new health and, at zero, starts the death effect and tells the
 * GameplayManager.
 */
#include "game/combat/CharacterManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/AIDestinationSetter.h"
#include "engine/nav/AIPath.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/WeaponManager.h"
#include "game/core/DelegateManager.h"
#include "game/data/DataGameManager.h"

namespace {

// A try-out puts the tried hero against an enemy that is tough but harmless.
constexpr int kTryEnemyHealth = 1000;
constexpr int kTryEnemyAttack = 5;
// Slow motion of a hit on a fighter, and of the hit that ends the match.
constexpr float kHitTimeScale = 0.5f;
constexpr float kKnockOutTimeScale = 0.25f;

// A fighter can always be knocked out and no attack heals, whatever the data says.
int FightableHealth(int hp, const char* who) {
    // A fighter starting at 0 could never be beaten: AddDamage returns at once when health is not
    // above zero, so CheckEndGame would not be reached.
    if (hp >= 1) return hp;
    tw::Log::Warning(std::string("Health ") + std::to_string(hp) + " of " + who + " raised to 1");
    return 1;
}
int HarmlessAttack(int atk, const char* who) {
    if (atk >= 0) return atk;
    tw::Log::Warning(std::string("Attack ") + std::to_string(atk) + " of " + who + " raised to 0");
    return 0;
}

bool PlayerPresent() {
    GameplayManager* match = GameplayManager::Instance();
    return match && match->Player;
}

}  // namespace

void CharacterManager::Awake() {
    rootBody = tw::Ref<tw::Rigidbody2D>(GetComponent<tw::Rigidbody2D>());
    weaponManager = tw::Ref<WeaponManager>(GetComponent<WeaponManager>());
    // The player's path references stay empty, which is why the shared code below tests them
    // before use.
    if (isPlayer) return;
    pathAgent = tw::Ref<tw::AIPath>(GetComponent<tw::AIPath>());
    destinationSetter = tw::Ref<tw::AIDestinationSetter>(GetComponent<tw::AIDestinationSetter>());
    if (transform().childCount() > 0) ChangeLayerMask(*transform().GetChild(0), "Enemy");
}

void CharacterManager::OnDestroy() {
    EndSlowMotion();
}

std::string_view CharacterManager::SlowMotionKey() {
    // Made once: every hit asks for it, and a fresh string each time would allocate.
    if (slowMotionKey_[0] == '\0')
        std::snprintf(slowMotionKey_, sizeof slowMotionKey_, "hit window %p",
                      static_cast<const void*>(this));
    return slowMotionKey_;
}

void CharacterManager::EndSlowMotion() {
    tw::Time::EndTimeScale(SlowMotionKey());
}

void CharacterManager::Start() {
    Setup();
}

void CharacterManager::Setup() {
    DataGameManager& data = DataGameManager::Instance();
    const RuntimeDataGame& run = data.RuntimeData();
    if (isPlayer) {
        // Declared outside the branch because `hero` may point into it until the numbers are read.
        std::optional<HeroesDataSave> tried;
        const HeroesDataSave* hero = nullptr;
        if (run.IsTryGame) {
            tried = data.GetHeroDataWithID(run.tryHeroID, 1);
            hero = tried ? &*tried : nullptr;
        } else {
            hero = data.UserData().GetCurrentHeroInfo();
        }
        if (hero) {
            attack = HarmlessAttack(hero->attack, "the hero");
            health = maxHealth = FightableHealth(hero->health, "the hero");
        }
        DelegateManager::OnFighterHealthCallback.Invoke(gameObject(), true, health, health, true);
        return;
    }
    // A try-out overrides whatever numbers the enemy already had. Otherwise they are left alone,
    // so values given by LoadDataForEnemy before Start survive.
    if (run.IsTryGame) {
        health = maxHealth = kTryEnemyHealth;
        attack = kTryEnemyAttack;
    }
    ReportHealth(true);
    StartRoutine(WaitForPlayer());
}

void CharacterManager::LoadDataForEnemy(int atk, int hp) {
    if (isPlayer) return;
    health = maxHealth = FightableHealth(hp, "an enemy");
    attack = HarmlessAttack(atk, "an enemy");
    ReportHealth(true);
}

tw::Routine CharacterManager::WaitForPlayer() {
    co_await tw::WaitUntil{[] { return PlayerPresent(); }};
    if (tw::AIDestinationSetter* setter = destinationSetter.Get())
        setter->target = tw::Ref<tw::Transform>(AimPoint(*GameplayManager::Instance()->Player));
}

tw::Transform& CharacterManager::AimPoint(tw::GameObject& player) {
    if (tw::Transform* aim = player.transform().Find(kEnemyAimName)) return *aim;
    return player.transform();
}

void CharacterManager::Update() {
    if (WeaponManager* weapons = weaponManager.Get(); weapons && health > 0)
        weapons->CheckFreeWeapon(isPlayer);
    // Repeated every frame because a collision window that ends after the player has gone sets
    // canMove to true again.
    if (!isPlayer && !PlayerPresent()) {
        if (tw::AIDestinationSetter* setter = destinationSetter.Get()) setter->target.Reset();
        if (tw::AIPath* agent = pathAgent.Get()) agent->canMove = false;
    }
}

void CharacterManager::FixedUpdate() {
    // The flag goes up on the first physics step after a hit, not in DetectCollision itself, and
    // stays up until the window closes.
    if (hasCollision_) applyForce = true;
}

bool CharacterManager::DetectCollision(bool isAttacker, tw::Vec2 dirForce,
                                       tw::SpriteRenderer* sprite, int damage) {
    if (hasCollision_) return false;
    hasCollision_ = true;
    forceDir = dirForce;
    // Replaces the current velocity, and comes before the damage: on a lethal hit DeathEffect sets
    // it back to zero, so the root is not flung.
    if (tw::Rigidbody2D* body = rootBody.Get()) body->SetVelocity(dirForce * collisionForce);
    if (!isAttacker) {
        AddDamage(damage);
        if (GameplayManager* match = GameplayManager::Instance()) match->ShakeForHit(damage);
        if (sprite) sprite->SetColor(victimColor);
        // PreparedEnds is read after AddDamage, so if CheckEndGame announces the end there, this
        // same hit already gets the slower 0.25 scale.
        tw::Time::RequestTimeScale(
            SlowMotionKey(), GameplayManager::PreparedEnds ? kKnockOutTimeScale : kHitTimeScale);
    }
    if (tw::AIPath* agent = pathAgent.Get()) agent->canMove = false;
    StartRoutine(CollisionWindow(tw::Ref<tw::SpriteRenderer>(sprite)));
    return true;
}

tw::Routine CharacterManager::CollisionWindow(tw::Ref<tw::SpriteRenderer> sprite) {
    // Counted in scaled time, so the slow motion stretches it: at a scale of 0.5, a window of 0.4
    // would last 0.8 real seconds.
    co_await tw::WaitForSeconds{collisionTime};
    hasCollision_ = false;
    applyForce = false;
    EndSlowMotion();
    if (tw::AIPath* agent = pathAgent.Get()) agent->canMove = true;
    // The limb may be gone by now, hence the test. White is set whatever the colour was before, so
    // a limb tinted otherwise would lose its tint.
    if (tw::SpriteRenderer* s = sprite.Get()) s->SetColor(tw::Color::White());
}

void CharacterManager::ReportHealth(bool now) {
    DelegateManager::OnFighterHealthCallback.Invoke(gameObject(), isPlayer, health, maxHealth, now);
}

void CharacterManager::AddDamage(int damage) {
    if (health <= 0 || damage <= 0) return;
    // Damage beyond what is left stops at zero: 40 health and 60 damage give 0, not -20, which the
    // test for death below relies on. Handlers hear of the zero before the death effect runs.
    health = std::clamp(health - damage, 0, maxHealth);
    ReportHealth(false);
    if (health == 0) {
        DeathEffect();
        if (GameplayManager* match = GameplayManager::Instance()) match->CheckEndGame(gameObject());
    }
}

void CharacterManager::AddHealth(float percent) {
    // The share is of the maximum, not of the current health, and fractions are dropped: 15
    // percent of 130 is 19.5 and gives 19.
    const int gain = static_cast<int>(percent / 100.f * static_cast<float>(maxHealth));
    health = std::min(health + gain, maxHealth);
    if (isPlayer) ReportHealth(false);
}

void CharacterManager::DeathEffect() {
    if (tw::Rigidbody2D* body = rootBody.Get()) body->SetVelocity({});
    if (WeaponManager* weapons = weaponManager.Get()) weapons->DeathEffect();
}

void CharacterManager::ChangeLayerMask(tw::Transform& root, std::string_view name) {
    const int layer = tw::Physics2D::NameToLayer(name);
    // With no layer of that name the whole tree keeps the layers it has.
    if (layer < 0) return;
    root.gameObject().SetLayer(layer);
    for (int i = 0; i < root.childCount(); ++i)
        ChangeLayerMask(*root.GetChild(i), name);
}
