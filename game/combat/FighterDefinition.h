#pragma once
#include <array>

#include "game/combat/LimbLayout.h"

// The one ragdoll every fighter of the game is built on: a root body at the pelvis and ten
// limbs hung from it. The torso is the root's first child and carries the others, so the whole
// body below the root is one subtree. A standing fighter measures kHeight from feet to crown.
namespace FighterDefinition {

inline constexpr float kRootRadius = 0.17f;
inline constexpr float kRootMass = 8.f;
inline constexpr float kHeight = 2.7f;
inline constexpr float kFeetBelowPelvis = 1.15f;

// Parents come before their children. Columns: name, parent, part, centre, size, hinge pin,
// hinge limits, mass, stiffness, trails while steering.
// clang-format off
inline constexpr std::array<LimbLayout, 10> kLimbs{{
    {"Torso",     "",          BodyType::Body,    {0, 0.45f},       {0.42f, 0.86f}, {0, 0.04f},       -22,  22,  1.4f,  14,   false},
    {"Head",      "Torso",     BodyType::Head,    {0, 1.23f},       {0, 0.32f},     {0, 0.9f},        -35,  35,  0.9f,  4,    true},
    {"UpperArmL", "Torso",     BodyType::UpArm,   {-0.25f, 0.56f},  {0.24f, 0.52f}, {-0.25f, 0.78f},  -170, 170, 0.55f, 1.2f, true},
    {"LowerArmL", "UpperArmL", BodyType::DownArm, {-0.25f, 0.1f},   {0.23f, 0.52f}, {-0.25f, 0.33f},  0,    150, 0.5f,  0.6f, true},
    {"UpperArmR", "Torso",     BodyType::UpArm,   {0.25f, 0.56f},   {0.24f, 0.52f}, {0.25f, 0.78f},   -170, 170, 0.55f, 1.2f, true},
    {"LowerArmR", "UpperArmR", BodyType::DownArm, {0.25f, 0.1f},    {0.23f, 0.52f}, {0.25f, 0.33f},   -150, 0,   0.5f,  0.6f, true},
    {"UpperLegL", "Torso",     BodyType::UpLeg,   {-0.11f, -0.3f},  {0.27f, 0.58f}, {-0.11f, -0.04f}, -100, 35,  0.7f,  2,    true},
    {"LowerLegL", "UpperLegL", BodyType::DownLeg, {-0.11f, -0.86f}, {0.25f, 0.58f}, {-0.11f, -0.58f}, -140, 0,   0.6f,  1,    true},
    {"UpperLegR", "Torso",     BodyType::UpLeg,   {0.11f, -0.3f},   {0.27f, 0.58f}, {0.11f, -0.04f},  -35,  100, 0.7f,  2,    true},
    {"LowerLegR", "UpperLegR", BodyType::DownLeg, {0.11f, -0.86f},  {0.25f, 0.58f}, {0.11f, -0.58f},  0,    140, 0.6f,  1,    true},
}};
// clang-format on

// Index of a limb in kLimbs, or -1.
constexpr int IndexOf(std::string_view name) {
    for (size_t i = 0; i < kLimbs.size(); ++i)
        if (kLimbs[i].name == name) return static_cast<int>(i);
    return -1;
}

// The forearms that hold weapons.
inline constexpr std::string_view kLeftHand = "LowerArmL";
inline constexpr std::string_view kRightHand = "LowerArmR";

}  // namespace FighterDefinition
