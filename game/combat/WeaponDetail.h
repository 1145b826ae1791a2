#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tw {
class FixedJoint2D;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
}  // namespace tw
class CharacterManager;

// One weapon object: held in a hand by a fixed joint, or lying free in the arena. A weapon
// knocked loose cannot be picked up again for kBlockSeconds; one just picked up takes its
// owner's layer only after kLayerDelaySeconds, so it does not strike the moment it is grabbed.
class WeaponDetail : public tw::Behaviour {
public:
    WeaponDetail();
    static constexpr float kBlockSeconds = 3.f;
    static constexpr float kLayerDelaySeconds = 1.f;

    // --- settings ---
    int ID = 0;
    std::string Name;

    // --- state ---
    bool isFreeWeapon = false;
    tw::Ref<tw::Rigidbody2D> myBody;
    tw::Ref<tw::FixedJoint2D> myFixedJoint;
    tw::Ref<CharacterManager> characterManager;
    bool canUse = false;
    int Attack = 0;

    void Awake() override;

    // Frees the weapon (`_value` true) or fastens it to the hand body `parentRig`.
    void SetIsFreeWeapon(bool _value, tw::Rigidbody2D* parentRig, bool isRightHand,
                         const std::string& layerName, bool now);
    bool GetIsFreeWeapon() const { return isFreeWeapon; }
    CharacterManager* Character() const;
    // Puts `parent` and everything below it on the named layer.
    static void ChangeLayer(tw::Transform& parent, const std::string& layerName);

private:
    std::vector<tw::SpriteRenderer*> arts_;  // the weapon's art, found when a hand takes it
    void FindParts();
    tw::Routine UnblockLater();
    tw::Routine TakeLayerLater(std::string layerName);

    tw::RoutineHandle blockRoutine_;
    tw::RoutineHandle layerRoutine_;
};
