#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SpritesHolder.h"

// The game levels as a short path of three gates: the previous level on the left, the current
// one in the middle and the next on the right, each with its number, its first enemy's icon and,
// on crown levels, a crown. NextGate and PreGate scroll the path by one gate when the level has
// just risen or fallen.
class GateManager : public tw::Behaviour {
public:
    struct Gate {
        tw::Ref<tw::GameObject> Obj;
        tw::Ref<tw::GameObject> Crown;
        tw::Ref<tw::GameObject> XIcon;  // passed mark
        tw::Ref<tw::Image> Icon;
        tw::Ref<tw::Text> level;  // also read back as the gate's level
    };

    static constexpr float kIconBox = 120;
    static constexpr float kSideScale = 0.7f;
    static constexpr float kLeavingScale = 0.45f;

    // --- settings ---
    SpritesHolder spriteHolder;
    tw::Ref<tw::Transform> leftThreshold;
    tw::Ref<tw::Transform> rightThreshold;
    // Slot 0 the right-hand (next) gate, 1 the middle (current), 2 the left-hand (previous).
    std::vector<Gate> gates;
    tw::Ref<tw::Image> leftLine;
    tw::Ref<tw::Image> rightLine;

    // The path at rest for the saved game level, or as if `level` were current.
    void LoadGate();
    void LoadGate(int level);
    void NextGate();
    void PreGate();
    void LoadCrown();
    void LoadXIcon();

    // The level a slot's gate shows (its text read back); 0 when unreadable.
    int GateLevel(size_t slot) const;

    static bool LevelExists(int level);
    static bool IsCrownLevel(int level);

private:
    void SetIcon(Gate& gate, int level);
    tw::Routine NextGateLoop();
    tw::Routine PreGateLoop();
    tw::Routine ShowLine(float delay);
};
