#pragma once
#include "game/art/WeaponRoster.h"

namespace tw {
class GameObject;
}

// A template for every weapon of the "weapons" table, registered under HeroesHolder's paths: a
// body with a fixed joint (off until a hand takes it), a collider over the part beyond the fist,
// the weapon's detector and details, and its art as the first child.
namespace WeaponTemplates {

void BuildWeapon(tw::GameObject& root, const WeaponRosterEntry& weapon);
void Register();
// Where the fist holds a weapon, in the forearm's frame: the centre of the fist.
float GripY();

}  // namespace WeaponTemplates
