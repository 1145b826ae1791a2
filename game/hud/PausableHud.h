#pragma once

namespace UI {

// What the pause popup asks of the match HUD: hide the player's controls while paused, and on
// continue show them again with the boosters bought and the control layout chosen meanwhile. The
// HUD component of the match implements it; the popup finds it in the loaded scenes.
class PausableHud {
public:
    virtual ~PausableHud() = default;
    virtual void ShowPlayerUI(bool shown) = 0;
    virtual void UpdateSkillCount() = 0;
    virtual void LoadSetting() = 0;
};

}  // namespace UI
