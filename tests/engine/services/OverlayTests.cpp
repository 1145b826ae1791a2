/*
 * Plays the local ads, banners and purchase sheet as a user would, finding views by their path
 * under ServiceOverlay, reading their texts and tapping them. A full-screen ad is requested,
 * loaded during a frame, shown, and drawn by the next frame, so tests step the app between a call
 * and the check of its effect. Closing and rewards come back through AdEvents callbacks, purchases
 * through a StoreListener. Tests that check for a reward first wait for the workers. The fixture
 * puts a button under everything, whose tap count tells whether a tap fell through to the game.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ServiceTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "engine/services/local/LocalAdNetwork.h"
#include "engine/services/local/LocalInAppStore.h"
#include "engine/services/local/LocalServices.h"
#include "engine/services/local/ServiceOverlay.h"
#include "engine/testing/SafeAreaCheck.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace tw {
namespace {

// The ads and the sheet as a player meets them: drawn over the game, tapped through the UI.
class OverlayTest : public ::testing::Test {
protected:
    // The config file is written before the install that is given its path. A delay of 0 lets one
    // Step load an ad; "video" pays after 5 seconds and "popup" can be closed after 2.
    void SetUp() override {
        auto settings = testutil::SettingsFor(app_);
        settings.adsConfigPath = app_.dataDir() + "/ads.json";
        testutil::WriteFile(settings.adsConfigPath,
                            R"({"default": {"delay": 0},
                                "units": {"video": {"rewardSeconds": 5},
                                          "popup": {"closeAfter": 2}}})");
        InstallLocalServices(app_.engine(), settings);
        // A game screen under the overlay with a button covering everything.
        GameObject& canvas = UiFactory::CreateCanvas("Game", 10);
        Button& b = UiFactory::CreateButton(canvas, "Everywhere", "Play", Color::White());
        // Covers the whole screen, so a tap that the overlay lets through anywhere raises
        // gameTaps_.
        UiFactory::RectOf(b.gameObject()).Stretch();
        b.onClick.AddListener([this] { ++gameTaps_; });
    }

    std::string Status() {
        GameObject* g = ui_.Find("ServiceOverlay/Ad/Status");
        return g ? g->GetComponent<Text>()->text() : "<none>";
    }

    // The driver and the controls are both built from this app, so it has to be declared before
    // them.
    TestApp app_;
    UiTestDriver ui_{app_};
    ServiceControls controls_{app_.engine()};
    int gameTaps_ = 0;
};

TEST_F(OverlayTest, RewardedAdCountsDownOverTheGameAndItsCloseButtonEndsItEarly) {
    // The callbacks hold references to these locals, which are declared before the ad and
    // therefore outlive it.
    std::vector<std::string> events;
    bool rewarded = false;
    AdEvents e;
    e.onClosed = [&] { events.push_back("closed"); };
    e.onRewardEarned = [&](const AdReward&) { rewarded = true; };
    auto ad = Services::Get().ads().RequestRewarded("video", {}, e);
    app_.Step();
    ad->Show();
    app_.Step();
    EXPECT_EQ(ui_.Find("ServiceOverlay/Ad/Label/Text")->GetComponent<Text>()->text(), "Ad");
    EXPECT_EQ(Status(), "Reward in 5");
    // Two of the five seconds pass, so the label must go from 5 to 3.
    app_.RunFor(2);
    EXPECT_EQ(Status(), "Reward in 3");
    // The ad covers the game: a tap anywhere reaches the ad, never the game's button.
    EXPECT_FALSE(ui_.IsTappable("Game/Everywhere"));
    ASSERT_TRUE(ui_.Tap("ServiceOverlay/Ad/Close")) << ui_.lastError();
    app_.Step();
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
    EXPECT_EQ(ui_.Find("ServiceOverlay/Ad"), nullptr);
    // With the 2 seconds before the close this makes 6, more than the 5 the reward needs. A
    // countdown still running after the close would have paid by now.
    app_.RunFor(4);
    // A reward still on its way from a worker would arrive here, so the check below cannot pass
    // just by being early.
    controls_.WaitForWorkers();
    EXPECT_FALSE(rewarded);
    EXPECT_EQ(gameTaps_, 0);
    // With the ad gone the same button works again, which also shows that the zero before was the
    // ad's doing.
    EXPECT_TRUE(ui_.Tap("Game/Everywhere"));
    EXPECT_EQ(gameTaps_, 1);
}

TEST_F(OverlayTest, RewardedAdWatchedToTheEndSaysSoAndPays) {
    bool rewarded = false;
    AdEvents e;
    e.onRewardEarned = [&](const AdReward&) { rewarded = true; };
    auto ad = Services::Get().ads().RequestRewarded("video", {}, e);
    app_.Step();
    ad->Show();
    // Just past the 5 seconds of the reward. The status can still be read afterwards, so the ad
    // stays up until it is closed.
    app_.RunFor(5.1);
    controls_.WaitForWorkers();
    EXPECT_TRUE(rewarded);
    EXPECT_EQ(Status(), "Reward earned");
}

TEST_F(OverlayTest, InterstitialCloseButtonIgnoresTapsUntilItsDelayHasPassed) {
    int closed = 0, left = 0;
    AdEvents e;
    e.onClosed = [&] { ++closed; };
    e.onLeftApplication = [&] { ++left; };
    auto ad = Services::Get().ads().RequestInterstitial("popup", {}, e);
    app_.Step();
    ad->Show();
    app_.Step();
    EXPECT_EQ(Status(), "Close in 2");
    // The result of the tap is left unchecked: whether the button refuses it or takes it and does
    // nothing, the ad must stay open.
    ui_.Tap("ServiceOverlay/Ad/Close");
    app_.Step();
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(controls_.AdShowing());
    // The delay holds back only the close button; the link in the ad answers from the start.
    ASSERT_TRUE(ui_.Tap("ServiceOverlay/Ad/Creative/LearnMore"));
    app_.Step();
    EXPECT_EQ(left, 1);
    // The frames stepped before add to these 2 seconds, so the delay is surely over. The status is
    // then empty and the same button closes the ad.
    app_.RunFor(2);
    EXPECT_EQ(Status(), "");
    ASSERT_TRUE(ui_.Tap("ServiceOverlay/Ad/Close"));
    app_.Step();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(controls_.AdShowing());
}

// Full-screen views are built once and kept between ads: each ad shown after another still says
// its own words, starts its own countdown, and its buttons answer that ad, not an earlier one.
TEST_F(OverlayTest, AdsShownOneAfterAnotherEachSayTheirOwnWordsAndAnswerTheirOwnTaps) {
    struct Seen {
        int closed = 0, left = 0;
    };
    // "popup" returns after a rewarded ad, so words or a countdown left over from that one would
    // show. "second/popup" has no entry in the config and falls back to the default, which gives
    // no countdown and an empty status.
    const struct {
        bool rewarded;
        const char* unit;
        const char* headline;
        const char* body;
        const char* status;
    } shows[] = {
        {false, "popup", "Sponsored", "A test ad from the local ad network", "Close in 2"},
        {true, "video", "Watch and win!", "A test video from the local ad network", "Reward in 5"},
        {false, "second/popup", "Sponsored", "A test ad from the local ad network", ""},
        {false, "popup", "Sponsored", "A test ad from the local ad network", "Close in 2"},
    };
    auto text = [&](const std::string& path) {
        GameObject* g = ui_.Find(path);
        return g ? g->GetComponent<Text>()->text() : std::string("<none>");
    };
    std::vector<Seen> seen(std::size(shows));
    std::vector<std::unique_ptr<Ad>> ads;
    // All loaded first, so that every view is prepared before any shows.
    for (size_t i = 0; i < std::size(shows); ++i) {
        AdEvents e;
        // The index is captured by value, so each callback counts for its own ad; a reference to
        // the loop variable would dangle once the loop is over.
        e.onClosed = [&seen, i] { ++seen[i].closed; };
        e.onLeftApplication = [&seen, i] { ++seen[i].left; };
        ads.push_back(shows[i].rewarded
                          ? Services::Get().ads().RequestRewarded(shows[i].unit, {}, e)
                          : Services::Get().ads().RequestInterstitial(shows[i].unit, {}, e));
    }
    app_.Step();
    for (size_t i = 0; i < std::size(shows); ++i) {
        SCOPED_TRACE(shows[i].unit);
        // Although the views are kept, none may be found between two ads.
        EXPECT_EQ(ui_.Find("ServiceOverlay/Ad"), nullptr);
        ads[i]->Show();
        app_.Step();
        EXPECT_EQ(text("ServiceOverlay/Ad/Creative/Headline"), shows[i].headline);
        EXPECT_EQ(text("ServiceOverlay/Ad/Creative/Body"), shows[i].body);
        EXPECT_EQ(text("ServiceOverlay/Ad/Creative/Unit"), shows[i].unit);
        EXPECT_EQ(Status(), shows[i].status);
        // The progress element belongs to rewarded ads, so it must not linger when an interstitial
        // follows one.
        EXPECT_EQ(ui_.Find("ServiceOverlay/Ad/Creative/Progress") != nullptr, shows[i].rewarded);
        ASSERT_TRUE(ui_.Tap("ServiceOverlay/Ad/Creative/LearnMore")) << ui_.lastError();
        app_.Step();
        // Longer than both the 5 seconds of the video and the 2 of the popup, so one wait makes
        // every row closable.
        app_.RunFor(5.1);
        ASSERT_TRUE(ui_.Tap("ServiceOverlay/Ad/Close")) << ui_.lastError();
        app_.Step();
        controls_.WaitForWorkers();
        // After ad i, ads 0 to i have one tap and one close each and later ads have none. For i =
        // 1 that is 1, 1, 0, 0. A button still wired to an earlier ad would give that one a 2 and
        // leave this one at 0.
        for (size_t k = 0; k < seen.size(); ++k) {
            EXPECT_EQ(seen[k].left, k <= i ? 1 : 0) << "ad " << k;
            EXPECT_EQ(seen[k].closed, k <= i ? 1 : 0) << "ad " << k;
        }
        EXPECT_FALSE(controls_.AdShowing());
    }
    EXPECT_EQ(gameTaps_, 0);
}

TEST_F(OverlayTest, BannerIsAStripAlongTheBottomThatCanBeTapped) {
    std::vector<std::string> events;
    AdEvents e;
    e.onOpened = [&] { events.push_back("opened"); };
    e.onLeftApplication = [&] { events.push_back("left"); };
    e.onClosed = [&] { events.push_back("closed"); };
    auto banner = Services::Get().ads().RequestBanner("strip", AdPosition::Bottom, {}, e);
    app_.Step();
    GameObject* strip = ui_.Find("ServiceOverlay/Banner1");
    ASSERT_NE(strip, nullptr);
    const Vec2 centre = ui_.ScreenPoint("ServiceOverlay/Banner1");
    const Vec2 screen = Screen::size();
    EXPECT_NEAR(centre.x, screen.x / 2, 1);
    // On a screen 1080 high the centre must lie below y = 918, which only a strip near the bottom
    // edge does.
    EXPECT_GT(centre.y, screen.y * 0.85f);  // screen y grows downwards
    ASSERT_TRUE(ui_.Tap("ServiceOverlay/Banner1"));
    app_.Step();
    // A single tap on a banner reports the whole visit, in this order.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "left", "closed"}));
    // Destroying the handle is what takes the banner away; the strip is gone by the next frame.
    banner.reset();
    app_.Step();
    EXPECT_EQ(ui_.Find("ServiceOverlay/Banner1"), nullptr);
}

// A house ad says what its app gave the network to say, or the unit's own message from the ads
// config; never the unit's id.
TEST(HouseAdTest, BannerAndFullScreenAdSayTheHouseMessageNotTheUnitId) {
    // Has its own app instead of the fixture's, because the house message must be in the settings
    // before the services are installed.
    TestApp app;
    UiTestDriver ui{app};
    auto settings = testutil::SettingsFor(app);
    settings.houseMessage = "Our heroes want you back";
    settings.adsConfigPath = app.dataDir() + "/ads.json";
    // Only "own/strip" has a message here. "house/strip" and "house/video" are not listed and so
    // fall back to houseMessage.
    testutil::WriteFile(settings.adsConfigPath,
                        R"({"default": {"delay": 0},
                            "units": {"own/strip": {"message": "A level pack is out"}}})");
    InstallLocalServices(app.engine(), settings);
    auto text = [&](const std::string& path) {
        GameObject* g = ui.Find(path);
        return g ? g->GetComponent<Text>()->text() : std::string("<none>");
    };
    auto plain = Services::Get().ads().RequestBanner("house/strip", AdPosition::Bottom, {}, {});
    app.Step();
    EXPECT_EQ(text("ServiceOverlay/Banner1/Content/Text"), "Our heroes want you back");
    plain.reset();
    // The second banner appears as Banner2 although the first is gone: the number counts on and is
    // not reused.
    auto own = Services::Get().ads().RequestBanner("own/strip", AdPosition::Bottom, {}, {});
    app.Step();
    EXPECT_EQ(text("ServiceOverlay/Banner2/Content/Text"), "A level pack is out");
    own.reset();
    auto video = Services::Get().ads().RequestRewarded("house/video", {}, {});
    app.Step();
    video->Show();
    app.Step();
    EXPECT_EQ(text("ServiceOverlay/Ad/Creative/Body"), "Our heroes want you back");
}

TEST(HouseAdTest, WithoutAMessageTheBannerSaysAPlainLineOfTheNetwork) {
    TestApp app;
    UiTestDriver ui{app};
    auto settings = testutil::SettingsFor(app);
    InstallLocalServices(app.engine(), settings);
    auto banner = Services::Get().ads().RequestBanner("house/strip", AdPosition::Bottom, {}, {});
    // This test writes no ads config with a delay of 0, so it allows a second for loading instead
    // of one frame.
    app.RunFor(1);
    GameObject* g = ui.Find("ServiceOverlay/Banner1/Content/Text");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetComponent<Text>()->text(), "A house ad of the local ad network");
}

// Records what the store reports, so a test can compare purchases and failures in the order they
// came. A failed start is not recorded as such: controller stays null, which the tests check
// before using it.
class SheetListener : public StoreListener {
public:
    void OnInitialized(StoreController& c, StoreExtensions&) override { controller = &c; }
    void OnInitializeFailed(InitializationFailureReason) override {}
    PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& e) override {
        bought.push_back(e.purchasedProduct.definition.id);
        // Complete tells the store that the purchase is dealt with, so nothing stays pending
        // between two purchases of a test.
        return PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const Product&, PurchaseFailureReason r) override { failed.push_back(r); }
    StoreController* controller = nullptr;
    std::vector<std::string> bought;
    std::vector<PurchaseFailureReason> failed;
};

TEST_F(OverlayTest, PurchaseSheetShowsTitleAndPriceAndItsButtonsDecide) {
    SheetListener listener;
    StoreConfiguration config;
    // The settings give this product no title here, yet the sheet below is expected to show
    // "gem1", the last part of the id.
    config.AddProduct("com.velquin.Tumbleweld.gem1", ProductType::Consumable);
    Services::Get().store().Initialize(config, listener);
    app_.Step();
    ASSERT_NE(listener.controller, nullptr);

    listener.controller->InitiatePurchase("com.velquin.Tumbleweld.gem1");
    app_.Step();
    EXPECT_EQ(ui_.Find("ServiceOverlay/PurchaseSheet/Panel/Title")->GetComponent<Text>()->text(),
              "gem1");
    EXPECT_EQ(ui_.Find("ServiceOverlay/PurchaseSheet/Panel/Price")->GetComponent<Text>()->text(),
              "$0.99");
    // The sheet covers the game just as an ad does.
    EXPECT_FALSE(ui_.IsTappable("Game/Everywhere"));
    ASSERT_TRUE(ui_.Tap("ServiceOverlay/PurchaseSheet/Panel/Cancel"));
    app_.Step();
    EXPECT_EQ(listener.failed,
              std::vector<PurchaseFailureReason>{PurchaseFailureReason::UserCancelled});
    EXPECT_EQ(ui_.Find("ServiceOverlay/PurchaseSheet"), nullptr);

    // The same product again: a cancelled purchase must leave nothing behind that blocks the next
    // one.
    listener.controller->InitiatePurchase("com.velquin.Tumbleweld.gem1");
    app_.Step();
    ASSERT_TRUE(ui_.Tap("ServiceOverlay/PurchaseSheet/Panel/Buy"));
    app_.Step();
    EXPECT_EQ(listener.bought, std::vector<std::string>{"com.velquin.Tumbleweld.gem1"});
    EXPECT_EQ(gameTaps_, 0);
    // The listener is a local of this test while the store belongs to the app, which lives longer,
    // so it is taken out before it is destroyed.
    Services::Get().store().RemoveListener(listener);
}

TEST_F(OverlayTest, OverlaySurvivesSceneLoads) {
    // The scene is empty, so whatever is found under ServiceOverlay afterwards was carried over
    // and not built by the new scene.
    SceneManager::Register("Other", [](Scene&) {});
    AdEvents e;
    auto ad = Services::Get().ads().RequestInterstitial("popup", {}, e);
    app_.Step();
    ad->Show();
    // Loaded while the ad is up: both its view and the network's idea that an ad is showing must
    // last through the change.
    app_.LoadScene("Other");
    app_.Step();
    EXPECT_NE(ui_.Find("ServiceOverlay/Ad"), nullptr);
    EXPECT_TRUE(controls_.AdShowing());
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// A phone's cut-outs at the sides of three landscape shapes (16:9, 19.5:9, 21:9): the ad, the
// banner and the purchase sheet keep every control and word clear of them, and their backdrops
// still cover the whole screen.
TEST_F(OverlayTest, AdBannerAndSheetStayInsideTheSafeArea) {
    // The store is set up before the ad is shown, so that the sheet can be opened over a running
    // ad further down.
    SheetListener listener;
    StoreConfiguration config;
    config.AddProduct("com.velquin.Tumbleweld.gem1", ProductType::Consumable);
    Services::Get().store().Initialize(config, listener);
    // The first three rows have equal cut-outs on both sides. The last is uneven, so a layout that
    // assumes the same margin left and right would fail there.
    const struct {
        Vec2 size;
        ScreenInsets insets;
    } cases[] = {{{1920, 1080}, {100, 100, 0, 0}},
                 {{2340, 1080}, {100, 100, 0, 0}},
                 {{2520, 1080}, {100, 100, 0, 0}},
                 {{2340, 1080}, {0, 150, 0, 40}}};
    RenderSystem* render = app_.engine().GetSystem<RenderSystem>();
    ASSERT_NE(render, nullptr);
    AdEvents e;
    auto banner = Services::Get().ads().RequestBanner("strip", AdPosition::Bottom, {}, e);
    auto ad = Services::Get().ads().RequestRewarded("video", {}, e);
    app_.Step();
    ad->Show();
    app_.Step();
    ASSERT_NE(listener.controller, nullptr);
    // Opened last, on top of the ad and the banner. All three then stay up through every case, so
    // what is tested is that views already built move when the screen changes.
    listener.controller->InitiatePurchase("com.velquin.Tumbleweld.gem1");
    app_.Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.size.x)) + "x" + std::to_string(int(c.size.y)));
        // The cast is unchecked and relies on the test app running on a NullRenderer. Size and
        // insets are both set before the Step, so the layout sees them together.
        static_cast<NullRenderer&>(render->renderer()).SetOutputSize(c.size);
        render->SetSafeInsets(c.insets);
        app_.Step();
        for (const char* layer :
             {"ServiceOverlay/Ad", "ServiceOverlay/Banner1", "ServiceOverlay/PurchaseSheet"}) {
            GameObject* g = ui_.Find(layer);
            ASSERT_NE(g, nullptr) << layer;
            // Each string names one control that is out of place. ADD_FAILURE does not end the
            // test, so one run lists them all for every layer and screen.
            for (const std::string& line : ControlsOutsideSafeArea(*g))
                ADD_FAILURE() << "in a cut-out: " << line;
        }
        for (const char* backdrop :
             {"ServiceOverlay/Ad/Backdrop", "ServiceOverlay/PurchaseSheet/Backdrop"}) {
            GameObject* g = ui_.Find(backdrop);
            ASSERT_NE(g, nullptr) << backdrop;
            Vec2 corners[4];
            // The corners are turned into an upright rectangle. A backdrop must start at x = 0 and
            // have the full output size within half a pixel, so it ignores the insets that its
            // controls obey.
            UiFactory::RectOf(*g).GetWorldCorners(corners);
            const Rect r = Rect::Enclosing(corners);
            EXPECT_NEAR(r.x, 0, 0.5f) << backdrop;
            EXPECT_NEAR(r.width, c.size.x, 0.5f) << backdrop;
            EXPECT_NEAR(r.height, c.size.y, 0.5f) << backdrop;
        }
        // The sheet is on top: its buttons moved in with the cut-out and still take the tap.
        EXPECT_TRUE(ui_.IsTappable("ServiceOverlay/PurchaseSheet/Panel/Cancel"));
    }
    Services::Get().store().RemoveListener(listener);
}

}  // namespace
}  // namespace tw
