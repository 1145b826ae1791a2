#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tw {
class GameObject;
class Text;
}  // namespace tw

// A tap on a gate of the gate map says what is behind it: a small label over the map with the
// level and its first enemy ("Level 7: Brute, crown level"), gone after a few seconds or at the
// next tap. It never blocks the map or anything under it.
class GateInfoTip : public tw::Behaviour {
public:
    static constexpr float kShowSeconds = 2.5f;

    // The words for game level `level`.
    static std::string Describe(int level);

    // Shows the label for the gate `gate` (one of the map's gates), over it.
    void ShowFor(tw::GameObject& gate);
    // The label on show; empty while none is (tests and tools).
    std::string shownText() const;

private:
    void Build();
    tw::Routine HideLater();

    tw::Ref<tw::GameObject> label_;
    tw::Ref<tw::Text> text_;
    tw::RoutineHandle hide_;
};
