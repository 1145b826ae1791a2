#include "game/services/QuillSetting.h"

QuillSetting QuillSetting::Shipped() {
    QuillSetting s;
    s.isTestDevice = kQuillTestDeviceByDefault;
    s.bannerPosition = tw::AdPosition::Bottom;
    // The advertising network's public sample units: they always serve test ads. The live units
    // replace them when the app's own account is set up.
    s.appId = "ca-app-pub-3940256099942544~3347511713";
    s.banners = {"ca-app-pub-3940256099942544/6300978111",
                 "ca-app-pub-3940256099942544/9214589741"};
    s.popupExits = {"ca-app-pub-3940256099942544/1033173712",
                    "ca-app-pub-3940256099942544/8691691433"};
    s.popups = {"ca-app-pub-3940256099942544/8691691433", "ca-app-pub-3940256099942544/1033173712"};
    s.openPopups = {"ca-app-pub-3940256099942544/1033173712",
                    "ca-app-pub-3940256099942544/8691691433"};
    s.videos = {"ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/5354046379"};
    s.x2Videos = {"ca-app-pub-3940256099942544/5354046379",
                  "ca-app-pub-3940256099942544/5224354917"};
    return s;
}
