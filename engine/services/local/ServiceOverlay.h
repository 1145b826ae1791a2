#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/services/AdTypes.h"

namespace tw {

class Button;
class GameObject;
class Image;
class Text;

// The local services' own screen layer: full-screen ads, banner strips and the purchase sheet,
// drawn on a canvas above everything the game shows. It only draws and reports taps; the ad
// network and the store decide what happens.
class ServiceOverlay {
public:
    // Sort order of the overlay canvas: above every canvas of the game.
    static constexpr int kSortOrder = 30000;

    struct FullScreenAd {
        std::string unitId;
        std::string message;  // the house ad's text; empty: the network's plain line
        AdFormat format = AdFormat::Interstitial;
    };
    struct PurchaseSheet {
        std::string title;
        std::string description;
        std::string price;
        std::function<void()> onConfirm;
        std::function<void()> onCancel;
    };

    ServiceOverlay() = default;
    ~ServiceOverlay();
    ServiceOverlay(const ServiceOverlay&) = delete;
    ServiceOverlay& operator=(const ServiceOverlay&) = delete;

    // What the buttons of the full-screen ad on screen do: its close button, and a tap on the
    // ad itself (the advertiser's page). Set once by the ad network that shows its ads here;
    // they answer whichever ad is up, so showing one copies no handler.
    void SetAdHandlers(std::function<void()> onClose, std::function<void()> onClick);
    // Builds the full-screen view of `ad`'s format ahead (once; kept switched off between ads)
    // and fills and lays it out for `ad`, so that ShowAd only switches it on: the frame an ad
    // opens in (the end of a match) builds nothing.
    void PrepareAd(const FullScreenAd& ad);
    void ShowAd(const FullScreenAd& ad);
    // status: the countdown line beside the "Ad" label; closeEnabled: whether the close button
    // works yet; progress: how much of a rewarded video has played (negative: no bar).
    void UpdateAd(const std::string& status, bool closeEnabled, float progress = -1);
    void HideAd();
    bool adVisible() const;

    // A strip along the top or bottom edge that says `message` (empty: the network's plain
    // line); a tap on it runs onClick.
    void ShowBanner(int bannerId, const std::string& message, AdPosition position,
                    std::function<void()> onClick);
    void HideBanner(int bannerId);
    int visibleBannerCount() const;

    void ShowPurchaseSheet(PurchaseSheet sheet);
    void HidePurchaseSheet();
    bool purchaseSheetVisible() const;

    // The overlay's root object (created on first use), for tests that tap its buttons.
    GameObject* root() const;

    // The texts on screen now (tests and tools).
    std::string adStatus() const;
    std::string purchaseSheetTitle() const;
    std::string purchaseSheetPrice() const;

private:
    // A full-screen ad's view, one per format, built on first use.
    struct AdView {
        Ref<GameObject> root;
        Ref<Text> body, unit, status;
        Ref<Button> close;
        Ref<Image> progress;  // none for an interstitial
    };
    GameObject& Root();
    AdView& ViewFor(AdFormat format);
    AdView BuildView(bool rewarded);
    void Fill(AdView& view, const FullScreenAd& ad);

    Ref<GameObject> root_;
    AdView interstitialView_, rewardedView_;
    // The shown ad's view root, and what its buttons do.
    Ref<GameObject> ad_;
    std::function<void()> onAdClose_, onAdClick_;
    // Parts of the shown ad that UpdateAd changes every frame; the fill is none for an
    // interstitial.
    Ref<Text> adStatus_;
    Ref<Button> adClose_;
    Ref<Image> adProgress_;
    Ref<GameObject> sheet_;
    std::map<int, Ref<GameObject>> banners_;
};

}  // namespace tw
