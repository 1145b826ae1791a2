/*
 * Turns contacts between limbs, weapons and arena obstacles into hits. Each touching piece handles
 * its own collision callback, drops contacts that don't count, and in CheckDamage settles only its
 * own fighter's side through kVictim, so both fighters, one or neither may be hurt. The struck
 * side asks the striking piece for damage and label, and CharacterManager::DetectCollision must
 * accept the hit before any weapon drop, text, smoke or sound follows. Obstacles bypass the table
 * and deal damage only to the player.
 */
#include "game/combat/DamageDetetor.h"

#include <array>
#include <cmath>

#include "engine/core/Collision2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/EffectManager.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/WeaponDetail.h"
#include "game/services/AudioManager.h"

namespace {

// Also the length of hitLabels_ in the header: a new body part needs a row and a column in kVictim
// and a longer hitLabels_.
constexpr size_t kTypes = 7;
constexpr bool V = true, A = false;
// Row: this piece, column: the piece it met. V: this side takes the hit.
constexpr std::array<std::array<bool, kTypes>, kTypes> kVictim{{
    //   Head Body UpArm DownArm UpLeg DownLeg Weapon
    {{V, V, V, V, V, V, V}},  // Head
    {{A, V, V, V, V, V, V}},  // Body
    {{A, A, V, V, V, V, V}},  // UpArm
    {{A, A, A, V, A, V, V}},  // DownArm
    {{A, A, V, V, V, V, V}},  // UpLeg
    {{A, A, A, V, A, V, V}},  // DownLeg
    {{A, A, A, A, A, A, A}},  // Weapon
}};

// The enumerator's value serves directly as row, column and label slot, so BodyType must count
// from 0 in the order of the kVictim rows; reordering it would silently change who wins.
size_t Index(BodyType t) {
    return static_cast<size_t>(t);
}

// Climbs to the topmost parent; an object without a parent is its own root. Pieces that share a
// root count as one fighter.
tw::GameObject& RootOf(tw::GameObject& g) {
    tw::GameObject* root = &g;
    while (root->parent())
        root = root->parent();
    return *root;
}

// A struck forearm loses its weapon this often.
constexpr int kDropChancePercent = 50;

}  // namespace

// Each side asks with itself first. When a forearm meets a head, row Head, column DownArm gives V
// and row DownArm, column Head gives A: the head's fighter is hurt, the other recoils. Two
// forearms both read V, two weapons both read A.
bool DamageDetetor::IsVictim(BodyType self, BodyType opponent) {
    return kVictim[Index(self)][Index(opponent)];
}

void DamageDetetor::Awake() {
    gameObject().SetTag(kTag);
    // Null when the root has no CharacterManager at this moment; the methods below then reach a
    // fighter through weaponDetail instead.
    characterManager =
        tw::Ref<CharacterManager>(RootOf(gameObject()).GetComponent<CharacterManager>());
    spriteRenderer =
        tw::Ref<tw::SpriteRenderer>(gameObject().GetComponentInChildren<tw::SpriteRenderer>(true));
    if (Type == BodyType::Weapon)
        weaponDetail = tw::Ref<WeaponDetail>(GetComponent<WeaponDetail>());
}

// May return null, for instance for a weapon whose Character() is null, so callers test the
// result.
CharacterManager* DamageDetetor::Fighter() const {
    if (CharacterManager* own = characterManager.Get()) return own;
    if (WeaponDetail* weapon = weaponDetail.Get()) return weapon->Character();
    return nullptr;
}

bool DamageDetetor::IsFreeWeapon() const {
    const WeaponDetail* weapon = weaponDetail.Get();
    return Type == BodyType::Weapon && weapon && weapon->GetIsFreeWeapon();
}

tw::Vec2 DamageDetetor::RootPosition() const {
    return RootOf(gameObject()).transform().position();
}

// Compares the fighter's root, not the touching piece, so a limb reaching past the opponent still
// pushes its body back the way it came. With the root at x = 3 and `from` at x = 5, dx is -2 and
// the push is (-1, 0).
tw::Vec2 DamageDetetor::PushAwayFrom(tw::Vec2 from) const {
    const float dx = RootPosition().x - from.x;
    if (dx > 0) return {1, 0};
    if (dx < 0) return {-1, 0};
    return {};
}

void DamageDetetor::OnCollisionEnter2D(const tw::Collision2D& collision) {
    if (GameplayManager::EndGame) return;
    tw::GameObject* other = collision.gameObject.Get();
    if (!other) return;
    if (&RootOf(*other) == &RootOf(gameObject())) return;
    if (other->CompareTag(kTag)) {
        // Tested only for contacts with other pieces: a free weapon that meets an obstacle goes on
        // to isVictim(contact), which finds no owner for it.
        if (IsFreeWeapon()) return;
        if (DamageDetetor* opponent = other->GetComponent<DamageDetetor>()) CheckDamage(*opponent);
    } else if (other->CompareTag(kObstacleTag)) {
        isVictim(collision);
    }
}

// Changes only this piece's fighter; the opponent's detector handles its own side. A free weapon
// neither hurts nor causes a recoil.
void DamageDetetor::CheckDamage(DamageDetetor& opponent) {
    if (opponent.IsFreeWeapon()) return;
    if (IsVictim(Type, opponent.Type)) {
        isVictim(opponent, Type, opponent.LabelOfHitOn(Type));
    } else {
        isAttacker(opponent, Type);
    }
}

// Kept on the striking piece, one slot per struck part: a foot that hits a head fills its Head
// slot with "HEAD KICK". The space between the words means a built label is never empty, so the
// empty test builds each one once. A weapon's Name is fixed into the label at that first hit.
const std::string& DamageDetetor::LabelOfHitOn(BodyType part) {
    std::string& label = hitLabels_[Index(part)];
    if (label.empty())
        label = ConvertBodyTypeToString(part) + " " +
                ConvertBodyTypeToAttackPartStr(Type, weaponDetail.Get());
    return label;
}

// Recoil only: no damage, and no sprite to flash.
void DamageDetetor::isAttacker(DamageDetetor& opponent, BodyType) {
    if (CharacterManager* fighter = Fighter())
        fighter->DetectCollision(true, PushAwayFrom(opponent.RootPosition()), nullptr, 0);
}

// A limb deals its fighter's attack, with half more on a head: 15 gives 15 + 8 = 23 (7.5 rounds to
// 8), while 25 gives 25 + 12 = 37 (12.5 rounds to 12). A weapon without a characterManager of its
// own adds its current owner's attack, or 0 without an owner, and gets no head bonus.
int DamageDetetor::DamageAgainst(BodyType part) const {
    if (const CharacterManager* own = characterManager.Get()) {
        int a = own->Attack();
        if (const WeaponDetail* weapon = weaponDetail.Get()) a += weapon->Attack;
        // Half again on the head, rounded to the even neighbour on a tie.
        if (part == BodyType::Head) a += static_cast<int>(std::lrint(a * 0.5));
        return a;
    }
    const WeaponDetail* weapon = weaponDetail.Get();
    if (!weapon) return 0;
    const CharacterManager* owner = weapon->Character();
    return (owner ? owner->Attack() : 0) + weapon->Attack;
}

void DamageDetetor::isVictim(DamageDetetor& opponent, BodyType part, const std::string& str) {
    const tw::Vec2 push = PushAwayFrom(opponent.RootPosition());
    CharacterManager* own = characterManager.Get();
    if (!own) {
        // A weapon: never a victim by the table; its owner would only be pushed.
        if (CharacterManager* owner = Fighter())
            owner->DetectCollision(false, push, spriteRenderer.Get(), 0);
        return;
    }
    const int damage = opponent.DamageAgainst(part);
    // False means the hit was not taken, so nothing below may run; otherwise a refused contact
    // would still knock weapons loose and show a damage label.
    if (!own->DetectCollision(false, push, spriteRenderer.Get(), damage)) return;
    CheckDropWeapon(part);
    if (!own->isPlayer) {
        if (EffectManager* effects = EffectManager::Instance()) {
            // The label goes to the middle of the view, wherever the blow landed; without a main
            // camera it falls back to the fighter's root.
            const tw::Camera* cam = tw::Camera::main();
            const tw::Vec2 centre = cam ? cam->transform().position() : RootPosition();
            effects->MakeDamageText(centre, str, damage);
        }
    }
    if (EffectManager* effects = EffectManager::Instance())
        effects->MakeEffect(EffectManager::EffectType::smokeEffect, transform().position(), "",
                            false);
    PlaySound(opponent);
}

// Pushes away from the obstacle's own position. An enemy's limb only raises smoke; the player's
// takes kObstacleDamage, and the drop, blood and sound follow only if DetectCollision accepts it.
void DamageDetetor::isVictim(const tw::Collision2D& contact) {
    tw::GameObject* obstacle = contact.gameObject.Get();
    if (!obstacle) return;
    const tw::Vec2 push = PushAwayFrom(obstacle->transform().position());
    EffectManager* effects = EffectManager::Instance();
    if (CharacterManager* own = characterManager.Get()) {
        if (!own->isPlayer) {
            // Obstacles never hurt enemies.
            if (effects)
                effects->MakeEffect(EffectManager::EffectType::smokeEffect, transform().position(),
                                    "", false);
            return;
        }
        if (own->DetectCollision(false, push, spriteRenderer.Get(), kObstacleDamage)) {
            CheckDropWeapon(Type);
            if (effects)
                effects->MakeEffect(EffectManager::EffectType::bloodEffect, transform().position(),
                                    "", true);
            AudioManager::Instance().PlayPunchSound();
        }
        return;
    }
    // A dropped weapon belongs to nobody: the last fighter that held it may stand anywhere.
    const WeaponDetail* weapon = weaponDetail.Get();
    CharacterManager* owner = weapon && !weapon->GetIsFreeWeapon() ? weapon->Character() : nullptr;
    if (owner && owner->isPlayer) {
        // An obstacle hitting the player's held weapon pushes the player without damage, and the
        // sound plays whatever DetectCollision returns.
        owner->DetectCollision(false, push, spriteRenderer.Get(), 0);
        AudioManager::Instance().PlayPunchSound();
    }
}

std::string DamageDetetor::ConvertBodyTypeToString(BodyType type) {
    switch (type) {
        case BodyType::Head:
            return "HEAD";
        case BodyType::Body:
            return "BODY";
        case BodyType::UpArm:
        case BodyType::DownArm:
            return "ARM";
        case BodyType::UpLeg:
        case BodyType::DownLeg:
            return "LEG";
        case BodyType::Weapon:
            return "";
    }
    return "";
}

std::string DamageDetetor::ConvertBodyTypeToAttackPartStr(BodyType type,
                                                          const WeaponDetail* weapon) {
    switch (type) {
        case BodyType::Head:
            return "GORE";
        case BodyType::Body:
            return "PUSH";
        case BodyType::UpArm:
        case BodyType::DownArm:
            return "PUNCH";
        case BodyType::UpLeg:
        case BodyType::DownLeg:
            return "KICK";
        case BodyType::Weapon:
            return weapon ? weapon->Name : "";
    }
    return "";
}

// Looks only at the forearm's first child, so a held weapon has to be child 0 to be dropped. The
// childCount test must come before GetChild(0).
void DamageDetetor::CheckDropWeapon(BodyType bodyPart) {
    if (bodyPart != BodyType::DownArm || transform().childCount() == 0) return;
    WeaponDetail* weapon = transform().GetChild(0)->GetComponent<WeaponDetail>();
    if (!weapon) return;
    if (tw::Random::Shared().Range(0, 100) < kDropChancePercent)
        weapon->SetIsFreeWeapon(true, nullptr, true, "FreeWeapon", false);
}

// Chosen by the striking piece, not the struck one: a kick to the head sounds like a kick. A
// weapon without a WeaponDetail makes no sound.
void DamageDetetor::PlaySound(const DamageDetetor& opponent) const {
    AudioManager& audio = AudioManager::Instance();
    switch (opponent.Type) {
        case BodyType::Head:
        case BodyType::Body:
            audio.PlayBodySound();
            break;
        case BodyType::UpArm:
        case BodyType::DownArm:
            audio.PlayPunchSound();
            break;
        case BodyType::UpLeg:
        case BodyType::DownLeg:
            audio.PlayKickSound();
            break;
        case BodyType::Weapon:
            if (opponent.weaponDetail) {
                audio.PlayPunchSound();
                audio.PlayWeaponSound(opponent.weaponDetail->ID);  // the blade's own ring
            }
            break;
    }
}
