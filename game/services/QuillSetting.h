#pragma once
#include <string>
#include <vector>

#include "engine/services/AdTypes.h"

// Debug builds and tests ask for test ads and send no analytics; release builds are live.
#if defined(NDEBUG) && !defined(TW_TEST_BUILD)
inline constexpr bool kQuillTestDeviceByDefault = false;
#else
inline constexpr bool kQuillTestDeviceByDefault = true;
#endif

// The ad settings asset of QuillManager: the advertising app id, the ad unit ids of every slot
// (each list tried in order when a load fails) and the test-device switch.
struct QuillSetting {
    std::string objectName = "QuillSetting";
    // On: ad requests carry the test-device markers and no analytics event or user property is
    // sent.
    bool isTestDevice = true;
    tw::AdPosition bannerPosition = tw::AdPosition::Bottom;
    std::string appId;
    std::vector<std::string> banners;
    std::vector<std::string> popupExits;
    std::vector<std::string> popups;
    std::vector<std::string> openPopups;
    std::vector<std::string> videos;
    std::vector<std::string> x2Videos;
    // What the local ad network's house ads say (the banner's line), in the game's own voice.
    std::string houseMessage = "Tumbleweld \u2014 new heroes in the shop";

    // The asset the game ships with.
    static QuillSetting Shipped();
};
