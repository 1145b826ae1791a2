#pragma once

// Registers the fighting sandbox scene "Sandbox": the game's own fighters in a walled arena, an
// enemy walked by a path agent towards a hero with a sword, which the mouse drags; they fight for
// real (hits, slow motion, effects, knock-out). W drops the hero's weapon, S knocks the enemy
// out, R builds the scene afresh. Load it with tw::SceneManager::LoadScene("Sandbox").
void RegisterSandboxScene();
