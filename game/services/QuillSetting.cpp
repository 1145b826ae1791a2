#include "game/services/QuillSetting.h"

QuillSetting QuillSetting::Shipped() {
    QuillSetting s;
    s.isTestDevice = kQuillTestDeviceByDefault;
    s.bannerPosition = tw::AdPosition::Bottom;
    // The game's own units on the local ad network, which every build of the game is served by
    // (the desktop, the tests and the phone's build alike); a phone network's adapter brings the
    // ids its account gives it in a setting of its own. Each slot has a second unit to fall back
    // on when the first fails to load.
    s.appId = "tumbleweld-local";
    s.banners = {"tumbleweld-local/banner", "tumbleweld-local/banner-backup"};
    s.popupExits = {"tumbleweld-local/interstitial-exit",
                    "tumbleweld-local/interstitial-exit-backup"};
    s.popups = {"tumbleweld-local/interstitial", "tumbleweld-local/interstitial-backup"};
    s.openPopups = {"tumbleweld-local/interstitial-open",
                    "tumbleweld-local/interstitial-open-backup"};
    s.videos = {"tumbleweld-local/rewarded", "tumbleweld-local/rewarded-backup"};
    s.x2Videos = {"tumbleweld-local/rewarded-x2", "tumbleweld-local/rewarded-x2-backup"};
    return s;
}
