#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/combat/BodyType.h"

namespace tw {
class GameObject;
class SpriteRenderer;
struct Collision2D;
}  // namespace tw
class CharacterManager;
class WeaponDetail;

// Sits on every limb and weapon. When two pieces of different fighters touch, each side's
// detector decides from the two body parts alone whether its own fighter is the victim (damage,
// limb flash, slow motion) or the attacker (recoil only): heads always lose, weapons always win,
// fists and feet beat heads, bodies and upper limbs. It also labels the hit, may knock a weapon
// out of a struck forearm, picks the impact sound and handles arena obstacles.
class DamageDetetor : public tw::Behaviour {
public:
    static constexpr const char* kTag = "BodyPaths";
    static constexpr const char* kObstacleTag = "VatCan";
    // What an obstacle costs the player, whatever it touched.
    static constexpr int kObstacleDamage = 35;

    // --- settings ---
    BodyType Type = BodyType::Body;

    // --- found at creation ---
    tw::Ref<CharacterManager> characterManager;
    tw::Ref<tw::SpriteRenderer> spriteRenderer;
    tw::Ref<WeaponDetail> weaponDetail;

    void Awake() override;
    void OnCollisionEnter2D(const tw::Collision2D& collision) override;

    // Whether a piece of type `self` loses against a piece of type `opponent`.
    static bool IsVictim(BodyType self, BodyType opponent);

    void CheckDamage(DamageDetetor& opponent);
    void isVictim(DamageDetetor& opponent, BodyType part, const std::string& str);
    void isAttacker(DamageDetetor& opponent, BodyType part);
    // An arena obstacle touched this piece.
    void isVictim(const tw::Collision2D& contact);

    static std::string ConvertBodyTypeToString(BodyType type);
    static std::string ConvertBodyTypeToAttackPartStr(BodyType type, const WeaponDetail* weapon);
    void CheckDropWeapon(BodyType bodyPart);
    void PlaySound(const DamageDetetor& opponent) const;

    // The damage this piece deals when it strikes `part` (the owner's attack, the weapon's, and
    // the head bonus where it applies).
    int DamageAgainst(BodyType part) const;
    // The label of a hit this piece lands on `part` ("HEAD PUNCH", "ARM KNIFE"), put together on
    // the first such hit and kept: hits come all fight long.
    const std::string& LabelOfHitOn(BodyType part);

private:
    // The fighter this piece answers to: its own, or a weapon's current owner.
    CharacterManager* Fighter() const;
    bool IsFreeWeapon() const;
    // Away from `from` along x only: (1, 0), (-1, 0), or zero when level.
    tw::Vec2 PushAwayFrom(tw::Vec2 from) const;
    tw::Vec2 RootPosition() const;

    std::array<std::string, 7> hitLabels_;  // by the struck part's BodyType
};
