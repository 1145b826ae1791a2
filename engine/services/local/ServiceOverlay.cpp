#include "engine/services/local/ServiceOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiWarmUp.h"

namespace tw {
namespace {

// The overlay's palette, kept close to a game's dark menus: deep indigo panels, a warm yellow
// for what matters, green to confirm.
constexpr Color kBackdrop = Color::RGBA(14, 10, 32, 235);
constexpr Color kPanel = Color::RGBA(58, 40, 118);
constexpr Color kPanelLight = Color::RGBA(92, 70, 170);
constexpr Color kBadge = Color::RGBA(255, 204, 51);
constexpr Color kInk = Color::RGBA(24, 16, 48);
constexpr Color kConfirm = Color::RGBA(76, 186, 88);
constexpr Color kCancel = Color::RGBA(205, 72, 72);
constexpr Color kMuted = Color::RGBA(200, 192, 230);
// UI units of the 1920 x 1080 reference: above 48 dp on a 420 dpi phone of any landscape shape.
constexpr float kBannerHeight = 128;
// What a house ad says when its app gave it nothing to say.
constexpr const char* kPlainLine = "A house ad of the local ad network";
// A full-screen ad's view while no ad shows in it.
constexpr const char* kHeldAdName = "HeldAd";

RectTransform& Rt(GameObject& g) {
    return UiFactory::RectOf(g);
}

// A full-screen layer whose controls stay inside the safe area (clear of a camera cut-out) while
// its backdrop, which takes every touch, still covers the whole screen.
GameObject& SafeLayer(GameObject& canvas, const std::string& name, Color backdrop) {
    GameObject& root = UiFactory::CreateNode(canvas, name);
    Rt(root).Stretch();
    root.AddComponent<SafeAreaFitter>();
    Image& back = UiFactory::CreateImage(root, "Backdrop", backdrop);
    Rt(back.gameObject()).Stretch();
    back.gameObject().AddComponent<SafeAreaFitter>(SafeAreaFitter::Mode::Bleed);
    return root;
}

// A reference that is empty, or whose object is already gone, is simply reset, so callers need not
// check first.
void Retire(Ref<GameObject>& g) {
    if (GameObject* obj = g.Get()) {
        obj->SetActive(false);  // gone from screen and input at once; freed at the frame's end
        Destroy(*obj);
    }
    g.Reset();
}

// The path is relative to the given root, as in "Panel/Title". A null root, a missing node or a
// node without a Text gives null.
Text* FindText(GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    Transform* t = root->transform().Find(std::string(path));
    return t ? t->gameObject().GetComponent<Text>() : nullptr;
}

}  // namespace

ServiceOverlay::~ServiceOverlay() {
    ad_.Reset();
    Retire(interstitialView_.root);
    Retire(rewardedView_.root);
    Retire(sheet_);
    for (auto& [id, b] : banners_)
        Retire(b);
    Retire(root_);
}

// Makes the canvas on first use, and again if the old one has been destroyed.
GameObject& ServiceOverlay::Root() {
    if (GameObject* r = root_.Get()) return *r;
    GameObject& r = UiFactory::CreateCanvas("ServiceOverlay", kSortOrder);
    // Keeps the canvas through scene loads, so an open ad or sheet does not vanish with the scene.
    DontDestroyOnLoad(r);
    root_ = &r;
    return r;
}

// Unlike Root(), this creates nothing: it is null until something has been shown.
GameObject* ServiceOverlay::root() const {
    return root_.Get();
}

ServiceOverlay::AdView ServiceOverlay::BuildView(bool rewarded) {
    AdView view;
    // The backdrop takes every touch: nothing of the game below reacts while an ad is up.
    GameObject& root = SafeLayer(Root(), kHeldAdName, kBackdrop);
    root.SetActive(false);
    view.root = &root;

    // The advertisement itself: tapping it opens the advertiser's page.
    Image& creative = UiFactory::CreatePanel(root, "Creative", kPanel, 40);
    Rt(creative.gameObject()).Place({0.5f, 0.5f}, {1100, 640}, {0, -20});
    Text& headline = UiFactory::CreateText(creative.gameObject(), "Headline",
                                           rewarded ? "Watch and win!" : "Sponsored", 84, kBadge);
    Rt(headline.gameObject()).Place({0.5f, 1}, {1000, 130}, {0, -110});
    Text& body = UiFactory::CreateText(creative.gameObject(), "Body", "", 40, Color::White());
    Rt(body.gameObject()).Place({0.5f, 0.5f}, {1000, 90}, {0, 40});
    view.body = &body;
    Text& unit = UiFactory::CreateText(creative.gameObject(), "Unit", "", 26, kMuted);
    Rt(unit.gameObject()).Place({0.5f, 0.5f}, {1000, 50}, {0, -30});
    view.unit = &unit;
    Button& learn = UiFactory::CreateButton(creative.gameObject(), "LearnMore", "Learn more",
                                            kPanelLight, {380, 100});
    Rt(learn.gameObject()).Place({0.5f, 0}, {380, 100}, {0, 60});
    // A copy runs: the handler may show or hide an ad, which replaces the callbacks.
    learn.onClick.AddListener([this] {
        if (auto fn = onAdClick_) fn();
    });
    if (rewarded) {
        Image& track = UiFactory::CreatePanel(creative.gameObject(), "Progress", kInk, 12);
        Rt(track.gameObject()).Place({0.5f, 0}, {900, 24}, {0, 215});
        Image& fill = UiFactory::CreateImage(track.gameObject(), "Fill", kBadge);
        Rt(fill.gameObject()).Stretch(4, 4, 4, 4);
        fill.MakeHorizontalFill();
        fill.SetFillAmount(0);
        fill.SetRaycastTarget(false);
        view.progress = &fill;
    }

    // The "Ad" badge and the countdown, top left, as the real networks mark their ads.
    Image& badge = UiFactory::CreatePanel(root, "Label", kBadge, 14);
    Rt(badge.gameObject()).Place({0, 1}, {110, 64}, {40, -40}, {0, 1});
    Text& label = UiFactory::CreateText(badge.gameObject(), "Text", "Ad", 38, kInk);
    label.SetOutline(Color::Clear(), 0);
    Rt(label.gameObject()).Stretch();
    Text& status =
        UiFactory::CreateText(root, "Status", "", 38, Color::White(), TextAnchor::MiddleLeft);
    Rt(status.gameObject()).Place({0, 1}, {700, 64}, {170, -40}, {0, 1});
    view.status = &status;

    Button& close = UiFactory::CreateButton(root, "Close", "Close", kCancel, {220, 90});
    Rt(close.gameObject()).Place({1, 1}, {220, 90}, {-40, -40}, {1, 1});
    close.onClick.AddListener([this] {
        if (auto fn = onAdClose_) fn();
    });
    view.close = &close;
    return view;
}

ServiceOverlay::AdView& ServiceOverlay::ViewFor(AdFormat format) {
    const bool rewarded = format == AdFormat::Rewarded;
    AdView& view = rewarded ? rewardedView_ : interstitialView_;
    if (!view.root.Get()) view = BuildView(rewarded);
    return view;
}

void ServiceOverlay::Fill(AdView& view, const FullScreenAd& ad) {
    const bool rewarded = ad.format == AdFormat::Rewarded;
    const std::string_view body = !ad.message.empty() ? std::string_view(ad.message)
                                  : rewarded          ? "A test video from the local ad network"
                                                      : "A test ad from the local ad network";
    // Set only when they differ: an unchanged label keeps its laid-out glyphs.
    if (Text* t = view.body.Get(); t && t->text() != body) t->SetText(body);
    if (Text* t = view.unit.Get(); t && t->text() != ad.unitId) t->SetText(ad.unitId);
    if (Text* t = view.status.Get(); t && !t->text().empty()) t->SetText({});
    if (Button* b = view.close.Get()) b->SetInteractable(false);
    if (Image* fill = view.progress.Get()) fill->SetFillAmount(0);
}

void ServiceOverlay::PrepareAd(const FullScreenAd& ad) {
    if (ad.format == AdFormat::Banner) return;
    AdView& view = ViewFor(ad.format);
    // The view on screen is left as it shows.
    if (ad_.Get() && ad_.Get() == view.root.Get()) return;
    Fill(view, ad);
    GameObject* root = view.root.Get();
    Canvas* canvas = Root().GetComponent<Canvas>();
    if (!root || !canvas) return;
    canvas->UpdateLayout(Screen::size());
    // The countdown's words and digits, which change while the ad shows.
    PrepareToDraw(*root, canvas->scaleFactor(), "Close in Reward earned 0123456789");
}

void ServiceOverlay::ShowAd(const FullScreenAd& ad) {
    HideAd();
    AdView& view = ViewFor(ad.format);
    Fill(view, ad);
    GameObject& root = *view.root.Get();
    root.SetName("Ad");
    // Last among the overlay's layers: over a banner or a sheet shown before it.
    root.transform().SetAsLastSibling();
    root.SetActive(true);
    ad_ = &root;
    adStatus_ = view.status;
    adClose_ = view.close;
    adProgress_ = view.progress;
}

// Does nothing without an ad, so a late update is harmless. A negative progress leaves the bar
// where it is.
void ServiceOverlay::UpdateAd(const std::string& status, bool closeEnabled, float progress) {
    if (!ad_.Get()) return;
    // The text is set only when it differs, so a status repeated from call to call costs no new
    // text.
    if (Text* t = adStatus_.Get(); t && t->text() != status) t->SetText(status);
    if (Button* b = adClose_.Get()) b->SetInteractable(closeEnabled);
    if (Image* fill = adProgress_.Get(); fill && progress >= 0) fill->SetFillAmount(progress);
}

void ServiceOverlay::HideAd() {
    // Kept switched off for the next ad, under a name no one looks for.
    if (GameObject* g = ad_.Get()) {
        g->SetActive(false);
        g->SetName(kHeldAdName);
    }
    ad_.Reset();
    adStatus_.Reset();
    adClose_.Reset();
    adProgress_.Reset();
}

void ServiceOverlay::SetAdHandlers(std::function<void()> onClose, std::function<void()> onClick) {
    onAdClose_ = std::move(onClose);
    onAdClick_ = std::move(onClick);
}
bool ServiceOverlay::adVisible() const {
    return ad_.Get() != nullptr;
}

std::string ServiceOverlay::adStatus() const {
    Text* t = adStatus_.Get();
    return t ? t->text() : std::string();
}

void ServiceOverlay::ShowBanner(int bannerId, const std::string& message, AdPosition position,
                                std::function<void()> onClick) {
    auto it = banners_.find(bannerId);
    if (it != banners_.end() && it->second) return;
    Image& strip = UiFactory::CreateImage(Root(), "Banner" + std::to_string(bannerId), kPanel);
    const bool top = position == AdPosition::Top;
    RectTransform& rt = Rt(strip.gameObject());
    rt.SetAnchors({0, top ? 1.f : 0.f}, {1, top ? 1.f : 0.f});
    rt.SetPivot({0.5f, top ? 1.f : 0.f});
    // 48 dp high or more on a phone: a banner is a button one aims at.
    rt.SetSizeDelta({0, kBannerHeight});
    rt.SetAnchoredPosition({0, 0});
    // The strip runs from edge to edge; what it says stays clear of the cut-outs.
    GameObject& content = UiFactory::CreateNode(strip.gameObject(), "Content");
    Rt(content).Stretch();
    content.AddComponent<SafeAreaFitter>();
    Image& badge = UiFactory::CreatePanel(content, "Label", kBadge, 10);
    Rt(badge.gameObject()).Place({0, 0.5f}, {80, 48}, {24, 0}, {0, 0.5f});
    badge.SetRaycastTarget(false);
    Text& label = UiFactory::CreateText(badge.gameObject(), "Text", "Ad", 30, kInk);
    label.SetOutline(Color::Clear(), 0);
    label.SetRaycastTarget(false);
    Rt(label.gameObject()).Stretch();
    Text& text = UiFactory::CreateText(
        content, "Text", message.empty() ? std::string(kPlainLine) : message, 34, Color::White());
    text.SetRaycastTarget(false);
    Rt(text.gameObject()).Stretch(130, 0, 24, 0);
    Button& b = strip.gameObject().AddComponent<Button>();
    b.onClick.AddListener([fn = std::move(onClick)] {
        if (fn) fn();
    });
    // Under the full-screen ad and the sheet, whichever came first.
    strip.gameObject().transform().SetAsFirstSibling();
    banners_[bannerId] = &strip.gameObject();
}

void ServiceOverlay::HideBanner(int bannerId) {
    auto it = banners_.find(bannerId);
    // An unknown id, or one hidden before, is ignored.
    if (it == banners_.end()) return;
    Retire(it->second);
    // The entry goes too, so ShowBanner can build a new banner under the same id.
    banners_.erase(it);
}

int ServiceOverlay::visibleBannerCount() const {
    int n = 0;
    // Counts objects that still exist, not entries: a banner destroyed from elsewhere may still
    // have one.
    for (auto& [id, b] : banners_)
        if (b) ++n;
    return n;
}

void ServiceOverlay::ShowPurchaseSheet(PurchaseSheet sheet) {
    Retire(sheet_);
    // Dims the game and takes its touches.
    GameObject& root = SafeLayer(Root(), "PurchaseSheet", Color::RGBA(0, 0, 0, 170));
    sheet_ = &root;

    Image& panel = UiFactory::CreatePanel(root, "Panel", kPanel, 40);
    Rt(panel.gameObject()).Place({0.5f, 0}, {1000, 620}, {0, 40}, {0.5f, 0});
    GameObject& p = panel.gameObject();
    Text& store = UiFactory::CreateText(p, "Store", "Local store · test purchase", 30, kMuted);
    Rt(store.gameObject()).Place({0.5f, 1}, {900, 50}, {0, -45});
    Text& title = UiFactory::CreateText(p, "Title", sheet.title, 60, Color::White());
    Rt(title.gameObject()).Place({0.5f, 1}, {900, 90}, {0, -120});
    Text& description = UiFactory::CreateText(p, "Description", sheet.description, 32, kMuted);
    description.SetWrap(true);
    Rt(description.gameObject()).Place({0.5f, 1}, {900, 80}, {0, -200});
    Text& price = UiFactory::CreateText(p, "Price", sheet.price, 72, kBadge);
    Rt(price.gameObject()).Place({0.5f, 1}, {900, 100}, {0, -290});
    Button& cancel = UiFactory::CreateButton(p, "Cancel", "Cancel", kCancel, {360, 110});
    Rt(cancel.gameObject()).Place({0.5f, 0}, {360, 110}, {-210, 50});
    cancel.onClick.AddListener([fn = std::move(sheet.onCancel)] {
        if (fn) fn();
    });
    Button& buy = UiFactory::CreateButton(p, "Buy", "Buy", kConfirm, {360, 110});
    Rt(buy.gameObject()).Place({0.5f, 0}, {360, 110}, {210, 50});
    buy.onClick.AddListener([fn = std::move(sheet.onConfirm)] {
        if (fn) fn();
    });
}

void ServiceOverlay::HidePurchaseSheet() {
    // Nothing more to clear: no references to the sheet's parts are kept, and the getters below
    // look them up by path.
    Retire(sheet_);
}
bool ServiceOverlay::purchaseSheetVisible() const {
    return sheet_.Get() != nullptr;
}

std::string ServiceOverlay::purchaseSheetTitle() const {
    // Relies on the node names "Panel" and "Title" given in ShowPurchaseSheet. Renaming either
    // there makes this return empty text, as it does with no sheet open.
    Text* t = FindText(sheet_.Get(), "Panel/Title");
    return t ? t->text() : std::string();
}

std::string ServiceOverlay::purchaseSheetPrice() const {
    // Gives the price as it is shown, currency and all, not as a number.
    Text* t = FindText(sheet_.Get(), "Panel/Price");
    return t ? t->text() : std::string();
}

}  // namespace tw
