#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit2D.h"

namespace tw {

class Collider2D;
class GameObject;

// Project-wide physics settings and queries of the running engine. Layers and the collision
// matrix live in the engine's PhysicsSystem (created on first use); queries look at the worlds of
// the loaded scenes and see transforms moved in code since the last step.
namespace Physics2D {

// Layer table: index 0 is "Default"; the game names the others.
void SetLayerName(int layer, std::string name);
int NameToLayer(std::string_view name);  // -1 when no layer has that name
std::string LayerToName(int layer);      // empty for an unnamed layer
uint32_t GetMask(std::initializer_list<std::string_view> names);

// Collision matrix; symmetric, every pair collides until told otherwise.
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);

// Gravity of the active scene's world; (0, -9.81) until set.
Vec2 gravity();
void SetGravity(Vec2 g);

// Room for `count` contacts in the physics pools of the scene holding `inScene`, made now:
// for a scene load that knows a crowd is coming. The simulation is the same either way; call it
// while the scene's bodies are being made (Box2D then looks for new touches at the next step's
// start, as it does after any new collider).
void ReserveContacts(const GameObject& inScene, int count);

Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers, bool hitTriggers = true);
Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask = kAllLayers,
                          bool hitTriggers = true);
// `size` is the full width and height; `angle` in degrees.
Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t layerMask = kAllLayers,
                       bool hitTriggers = true);
std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                          uint32_t layerMask = kAllLayers, bool hitTriggers = true);
// Closest hit along `direction` within `distance`.
RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask = kAllLayers,
                     bool hitTriggers = true);

}  // namespace Physics2D

}  // namespace tw
