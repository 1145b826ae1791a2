#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class Joint2D;
class Rigidbody2D;
struct Template;
}  // namespace tw
class HeroesHolder;

// A fighter's weapon holder: gives the starting weapons (in the right hand, or in both), lets
// an empty hand pick up a free weapon within reach, and at the knock-out drops the weapons and
// flings the limbs apart. Always one of its two variants, WeaponPlayer or WeaponEnemy.
class WeaponManager : public tw::Behaviour {
public:
    // How fast a scattered limb flies off.
    static constexpr float kScatterSpeed = 10.f;

    // --- settings ---
    tw::Ref<tw::Rigidbody2D> leftHand, rightHand;
    std::shared_ptr<const HeroesHolder> heroesHolder;  // the game's registry when not set

    // Every joint below the fighter, minus those of weapons held from the start.
    std::vector<tw::Ref<tw::Joint2D>> joint2ds;

    // --- state ---
    // Free weapons this fighter picked up from the arena (the weapons it starts with are none).
    int pickUps = 0;

    WeaponManager();
    void Awake() override;
    void Start() override;
    // For a fighter built ahead (switched off): room for what waking and arming it fills, so
    // that it comes in without allocating.
    void PrepareAhead();

    virtual void SetupWeapon();
    // The weapon of the "weapons" table this fighter is given when it starts (-1: none).
    virtual int StartingWeaponId() const = 0;
    void CheckFreeWeapon(bool isPlayer);
    void DeathEffect();

protected:
    // The layer of weapons this side holds.
    virtual const char* HeldLayer() const = 0;
    // Gives the weapon `weaponId` of the "weapons" table: one or two of it.
    void GiveWeapon(int weaponId);
    void SpawnWeapon(const tw::Template& weaponTemplate, bool isRightHand);
    const HeroesHolder& Holder();

private:
    static bool HandIsEmpty(const tw::Rigidbody2D* hand);

    std::vector<tw::Joint2D*> found_;  // Awake's walk over the joints
};
