#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/data/SpritesHolder.h"

namespace tw {
class FloatingJoystick;
class GameObject;
class Image;
class Text;
class RectTransform;
class Transform;
}  // namespace tw

// The objects of the match HUD, made by its layout (GameplayUILayout) and driven by GameplayUI.
struct HudParts {
    // Two nodes whose world positions span one screen edge.
    struct Pair {
        tw::Ref<tw::Transform> point1, point2;
    };
    // One gate of the level bar: the level's first enemy (or the empty-gate mark), its number
    // and, on crown levels, the crown.
    struct Gate {
        tw::Ref<tw::Image> Icon;
        tw::Ref<tw::Text> level;
        tw::Ref<tw::GameObject> crown;
    };

    tw::Ref<tw::GameObject> playerUI;  // the player's controls and bars
    tw::Ref<tw::GameObject> LeftControl, RightControl;
    tw::Ref<tw::FloatingJoystick> LeftJoystick, RightJoystick;
    tw::Ref<tw::Text> timeText;
    tw::Ref<tw::Image> playerIcon, playerFillBgMain, playerFillBg;
    tw::Ref<tw::Text> playerPercentText;
    tw::Ref<tw::GameObject> deathIcon;
    tw::Ref<tw::Image> enemyIcon, enemyFillBgMain, enemyFillBg;
    tw::Ref<tw::Text> enemyPercentText;
    tw::Ref<tw::GameObject> enemy2HeathBar;
    tw::Ref<tw::Image> enemy2Icon, enemy2FillBgMain, enemy2FillBg;
    tw::Ref<tw::Text> enemy2PercentText;
    tw::Ref<tw::GameObject> enemy2DeathIcon;
    tw::Ref<tw::GameObject> iconEnermy1, iconEnermy2;
    // Placement uses edgeLeft (heights) and edgeDown (widths).
    Pair edgeLeft, edgeRight, edgeDown, edgeUp;
    SpritesHolder spriteHolder;
    tw::Ref<tw::GameObject> levelBar;
    Gate preGate, curGate, nextGate;
    tw::Ref<tw::GameObject> pauseButton;
    // Portrait slots of a one-at-a-time level: child 0 the portrait, child 1 the death mark.
    std::vector<tw::Ref<tw::GameObject>> enemys;
    tw::Ref<tw::Text> K, Dot, O;
    // The skill buttons (SkillButtons): one overlay and one booster count per control layout; a
    // count's parent shows its second child (the empty marker) when the count is 0.
    std::vector<tw::Ref<tw::Image>> healthUpSkillBg, powerUpSkillBg, weaponSkillBg;
    std::vector<tw::Ref<tw::Text>> healthUpCount, powerUpCount, weaponCount;
    // Nodes that follow the screen's safe area.
    std::vector<tw::Ref<tw::RectTransform>> safeNodes;
};
