#pragma once
#include <cstdint>

#include "engine/core/Math.h"

// The colours the game's art is painted in, shared by the icons, the title art and the screens:
// bright fills with a thick dark ink outline on dark blue-violet backgrounds.
namespace Palette {

inline constexpr uint32_t kInk = 0x120A2E;        // outlines
inline constexpr uint32_t kNight = 0x1A1040;      // background, bottom
inline constexpr uint32_t kDusk = 0x3A2A7A;       // background, top
inline constexpr uint32_t kHeroRing = 0x3FE0FF;   // heroes' badge ring
inline constexpr uint32_t kEnemyRing = 0xFF3B5C;  // enemies' badge ring
inline constexpr uint32_t kGold = 0xFFC531;
inline constexpr uint32_t kHot = 0xFF4FB8;
inline constexpr uint32_t kGreen = 0x3CD678;  // buttons that go on
// The interface's surfaces: the panels of screens and popups, and the plain buttons and tiles on
// them.
inline constexpr uint32_t kPanel = 0x302468;
inline constexpr uint32_t kPlain = 0x5A46AA;
// The faces of the buttons that carry white captions: deep enough for a caption of any size to
// read at 4.5 : 1, also under a button's shine.
inline constexpr uint32_t kGo = 0x16783B;     // a choice that goes on
inline constexpr uint32_t kStop = 0xC8283F;   // a choice that backs out
inline constexpr uint32_t kVideo = 0xB8247A;  // a rewarded video
// A deep gold for faces that carry white words (today's daily reward).
inline constexpr uint32_t kAmber = 0xB0620A;
// Words set on the interface's light faces (gold buttons, light discs).
inline constexpr uint32_t kLightFaceInk = kInk;

// A colour written 0xRRGGBB, with the alpha given.
constexpr tw::Color FromHex(uint32_t rgb, float alpha = 1.f) {
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha};
}

}  // namespace Palette
