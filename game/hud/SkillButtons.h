#pragma once

class GameplayUI;

// The three skill buttons of the match HUD (health up, power up, weapon), one set in each
// control layout, in the bottom corner the joystick leaves free and clear of the ad banner.
// Each button shows its booster's icon, a count badge whose second child marks an empty
// booster (a video sign: the skill is had for a rewarded video), and a radial overlay that
// shrinks while the skill is blocked.
namespace SkillButtons {

// Button diameter in canvas units (a 1920 x 1080 reference): about 11 mm on a 6.5" phone.
inline constexpr float kDiameter = 170;
// How far above the safe area's foot the buttons reach.
inline constexpr float kFootInset = 160;
inline constexpr float kTopEdge = kFootInset + kDiameter;

// Builds the buttons under the HUD's LeftControl and RightControl and enters their overlays and
// counts in the HUD's arrays, left layout first.
void Build(GameplayUI& ui);

}  // namespace SkillButtons
