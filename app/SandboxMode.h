#pragma once

// Registers the physics sandbox scene "Sandbox": two ragdolls in a walled arena, one walked by a
// path agent towards the other, which the mouse drags; W drops the held weapon, S scatters the
// walking ragdoll, R builds the scene afresh. Every body is drawn at its collider's size.
// Load it with tw::SceneManager::LoadScene("Sandbox").
void RegisterSandboxScene();
