#pragma once

namespace tw {
class GameObject;
}  // namespace tw
class SkillManager;

// The player's skills with their looks: a green rise of sparkles while healed, an orange blaze
// while powered up, and a gold burst when a weapon is called in.
namespace SkillEffects {

// Adds the SkillManager to the player's root, with its effects as children of the root.
SkillManager& AddTo(tw::GameObject& playerRoot);

}  // namespace SkillEffects
