#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/combat/CombatTuning.h"

namespace tw {
class AIDestinationSetter;
class AIPath;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
}  // namespace tw
class WeaponManager;

// Makes a ragdoll a fighter: health and attack from the balance data, every hit the limb
// detectors report, and the reaction to it. An accepted hit flings the fighter away from its
// opponent, flashes the struck limb, slows the whole game down and opens a collision window in
// which the fighter ignores every further contact. At zero health the body falls apart and the
// match controller hears of it.
class CharacterManager : public tw::Behaviour {
public:
    // --- settings ---
    bool isPlayer = false;
    float collisionTime = CombatTuning::kCollisionTime;    // seconds of scaled time
    float collisionForce = CombatTuning::kKnockBackSpeed;  // speed of the root when a window opens
    tw::Color victimColor = CombatTuning::kVictimColor;

    // --- state ---
    bool applyForce = false;
    tw::Vec2 forceDir;
    int health = 1000;
    int attack = 10;
    int maxHealth = 1000;

    tw::Ref<tw::Rigidbody2D> rootBody;
    tw::Ref<tw::AIPath> pathAgent;
    tw::Ref<tw::AIDestinationSetter> destinationSetter;
    tw::Ref<WeaponManager> weaponManager;

    int Attack() const { return attack; }
    void SetAttack(int value) { attack = value; }
    bool HasCollision() const { return hasCollision_; }

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void Setup();
    void LoadDataForEnemy(int atk, int hp);
    // The single entry for hits; false when a collision window already runs.
    bool DetectCollision(bool isAttacker, tw::Vec2 dirForce, tw::SpriteRenderer* sprite,
                         int damage);
    void AddDamage(int damage);
    // Ends the slow motion of this fighter's running hit window (the window itself runs on).
    void EndSlowMotion();
    void AddHealth(float percent);
    void DeathEffect();
    // Puts `root` and everything below it on the physics layer `name`.
    static void ChangeLayerMask(tw::Transform& root, std::string_view name);
    // Where an enemy's agent heads for on the player's fighter: the point kEnemyAimName above
    // the head when the fighter has one, else its root.
    static constexpr const char* kEnemyAimName = "EnemyAim";
    static tw::Transform& AimPoint(tw::GameObject& player);

private:
    tw::Routine WaitForPlayer();
    tw::Routine CollisionWindow(tw::Ref<tw::SpriteRenderer> sprite);
    void ReportHealth(bool now);
    // This fighter's own time-scale request: another fighter's window ending leaves it alone.
    std::string_view SlowMotionKey();

    bool hasCollision_ = false;
    char slowMotionKey_[40] = {};
};
