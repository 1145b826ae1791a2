/*
 * Drives the local ad network through a test engine whose frames are advanced by hand, and checks
 * which events each ad reports, when, and on which thread. A test installs the services, usually
 * with a JSON config, requests ads whose handlers write into a log, steps frames so that pending
 * events are delivered, and then compares the log. Rewards take a separate path through the
 * network's worker thread, so a test waits for that worker before it trusts a reward or the lack
 * of one. The ad handle must be kept while events are expected, because destroying it silences the
 * ad.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ServiceTestUtil.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"
#include "engine/services/local/LocalAdNetwork.h"
#include "engine/testing/ServiceControls.h"

namespace tw {
namespace {

// Everything one ad reported, in order, with the thread each event ran on.
struct AdLog {
    std::vector<std::string> events;
    std::optional<AdError> error;
    std::optional<AdReward> reward;
    std::thread::id rewardThread;
    // Gets one entry per event noted in the log. A reward adds nothing here or to the event list,
    // so both vectors are left to the main thread.
    std::vector<std::thread::id> mainEventThreads;
    // Raised by the fixture's request helper around the network call, so a handler that fires
    // inside that call can be told from one that fires on a later frame.
    bool inRequestCall = false;
    bool eventDuringRequest = false;
    // Stays false unless a test installs its own close handler that sets it.
    bool rewardBeforeClose = false;

    // The handlers hold a pointer to this log, so it must neither move nor be destroyed while an
    // ad can still report to it.
    AdEvents Events() {
        AdEvents e;
        auto note = [this](const char* name) {
            events.push_back(name);
            mainEventThreads.push_back(std::this_thread::get_id());
            if (inRequestCall) eventDuringRequest = true;
        };
        // The helper lambda is captured by value because the local one is gone once this function
        // returns; the copy still points at the same log.
        e.onLoaded = [note] { note("loaded"); };
        e.onFailedToLoad = [this, note](const AdError& err) {
            error = err;
            note("failed");
        };
        e.onOpened = [note] { note("opened"); };
        e.onClosed = [note] { note("closed"); };
        e.onLeftApplication = [note] { note("left"); };
        // Runs on the network's worker thread; the test reads these after WaitForCallbacks.
        e.onRewardEarned = [this](const AdReward& r) {
            reward = r;
            rewardThread = std::this_thread::get_id();
        };
        return e;
    }
};

class AdNetworkTest : public ::testing::Test {
protected:
    // Must run before a test reaches for the ad service. With an empty string no file is written
    // and the settings keep the config path they came with.
    void Install(const std::string& configJson = {}) {
        auto settings = testutil::SettingsFor(app_);
        if (!configJson.empty()) {
            settings.adsConfigPath = app_.dataDir() + "/ads.json";
            // The file has to exist before the services are installed, since the config is read
            // during installation.
            testutil::WriteFile(settings.adsConfigPath, configJson);
        }
        InstallLocalServices(app_.engine(), settings);
    }
    LocalAdNetwork& network() { return controls_.ads(); }

    // The caller owns the returned ad and must hold on to it: dropping the handle, even before the
    // load settles, means no events arrive.
    std::unique_ptr<Ad> Request(AdFormat format, const std::string& unit, AdLog& log) {
        log.inRequestCall = true;
        std::unique_ptr<Ad> ad;
        auto& ads = Services::Get().ads();
        switch (format) {
            case AdFormat::Banner:
                ad = ads.RequestBanner(unit, AdPosition::Bottom, {}, log.Events());
                break;
            case AdFormat::Interstitial:
                ad = ads.RequestInterstitial(unit, {}, log.Events());
                break;
            case AdFormat::Rewarded:
                ad = ads.RequestRewarded(unit, {}, log.Events());
                break;
        }
        log.inRequestCall = false;
        return ad;
    }

    // Each frame lasts 0.1 s, which the timing checks build on: four steps make 0.4 s. The app is
    // declared before the controls because they are built from its engine.
    TestApp app_{TestAppOptions{.frameTime = 0.1}};
    ServiceControls controls_{app_.engine()};
};

TEST_F(AdNetworkTest, ConfigFileSetsFillDelayAndFailuresPerUnit) {
    // A unit's own keys override the default block one by one. The dead unit names no delay, so it
    // fails after the default 0.5 s, while the flaky one fails after its own 0.2 s.
    Install(R"({"default": {"delay": 0.5},
                "units": {"dead": {"fill": false, "code": 2, "error": "Network error"},
                          "flaky": {"failures": 1, "delay": 0.2},
                          "slow": {"delay": 2}}})");
    struct Case {
        std::string unit;
        double settlesAfter;  // seconds of engine time
        bool fills;
    };
    const std::vector<Case> cases = {
        {"plain", 0.5, true}, {"dead", 0.5, false}, {"flaky", 0.2, false}, {"slow", 2.0, true}};
    // Sized once up front: the handlers point at these elements, and growing the vector later
    // would move them.
    std::vector<AdLog> logs(cases.size());
    std::vector<std::unique_ptr<Ad>> ads;
    app_.Step();
    // No frame passes between this reading and the requests, so the measured times count from the
    // moment of the request.
    const double start = Time::unscaledTime();
    for (size_t i = 0; i < cases.size(); ++i)
        ads.push_back(Request(AdFormat::Interstitial, cases[i].unit, logs[i]));
    // A value of -1 means not settled yet. A unit that never reports keeps it and fails the time
    // check below.
    std::vector<double> settledAt(cases.size(), -1);
    // Thirty frames cover 3 s, past the slowest delay of 2 s, which also gives an unwanted second
    // event time to show up in the size check.
    for (int frame = 0; frame < 30; ++frame) {
        app_.Step();
        for (size_t i = 0; i < cases.size(); ++i)
            if (settledAt[i] < 0 && !logs[i].events.empty())
                settledAt[i] = Time::unscaledTime() - start;
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].unit);
        // The tolerance absorbs the rounding that builds up when 0.1 s frames are summed.
        EXPECT_NEAR(settledAt[i], cases[i].settlesAfter, 1e-6);
        ASSERT_EQ(logs[i].events.size(), 1u);
        EXPECT_EQ(logs[i].events[0], cases[i].fills ? "loaded" : "failed");
        EXPECT_EQ(ads[i]->IsLoaded(), cases[i].fills);
        EXPECT_FALSE(logs[i].eventDuringRequest);
    }
    EXPECT_EQ(logs[1].error->code, 2);
    EXPECT_EQ(logs[1].error->message, "Network error");

    // The flaky unit failed its first request only; the dead one keeps failing.
    AdLog flakyAgain, deadAgain;
    auto a = Request(AdFormat::Interstitial, "flaky", flakyAgain);
    auto b = Request(AdFormat::Interstitial, "dead", deadAgain);
    // Long enough for both units: 0.2 s for the flaky one and 0.5 s for the dead one.
    app_.RunFor(0.5);
    EXPECT_EQ(flakyAgain.events, std::vector<std::string>{"loaded"});
    EXPECT_EQ(deadAgain.events, std::vector<std::string>{"failed"});
    EXPECT_EQ(network().RequestCount("dead"), 2);
}

TEST_F(AdNetworkTest, LoadsRunOnTheUnscaledEngineClockWhileTheGameIsPaused) {
    Install();  // no file: every unit fills after half a second
    app_.Step();
    // Scaled time now stands still, so a load that counted on it would never finish.
    Time::SetTimeScale(0);
    AdLog log;
    auto ad = Request(AdFormat::Rewarded, "video", log);
    app_.Step(4);  // 0.4 s
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(ad->IsLoaded());
    app_.Step();  // 0.5 s
    EXPECT_EQ(log.events, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->IsLoaded());
    Time::SetTimeScale(1);
}

TEST_F(AdNetworkTest, UnreadableConfigFallsBackToEveryUnitFilling) {
    Install("{not json");
    // No frame has been stepped yet, so the message must have been logged during installation.
    EXPECT_TRUE(app_.log().ContainsSubstring("every ad unit fills"));
    AdLog log;
    auto ad = Request(AdFormat::Interstitial, "any", log);
    app_.RunFor(0.6);
    EXPECT_EQ(log.events, std::vector<std::string>{"loaded"});
}

TEST_F(AdNetworkTest, RewardIsEarnedOnAWorkerThreadOnlyAfterTheCountdown) {
    Install(R"({"units": {"video": {"delay": 0, "rewardSeconds": 3,
                                    "reward": {"type": "gems", "amount": 2}}}})");
    AdLog log;
    auto ad = Request(AdFormat::Rewarded, "video", log);
    // Even with a zero delay the load is reported on a frame, not inside the request, hence this
    // step.
    app_.Step();
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    // Showing uses up the loaded ad immediately, although the opened event waits for the next
    // frame.
    EXPECT_FALSE(ad->IsLoaded());
    app_.Step();
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opened"}));
    EXPECT_EQ(controls_.ShowingAdUnit(), "video");
    // With the step above, 2.9 s have passed since the ad was shown, just short of the 3 s
    // countdown; the next 0.2 s bring it to 3.1 s.
    app_.RunFor(2.8);
    // Without this wait the check could pass merely because the worker had not yet run its
    // callback.
    network().WaitForCallbacks();
    EXPECT_FALSE(log.reward.has_value());
    app_.RunFor(0.2);  // the countdown ends
    network().WaitForCallbacks();
    ASSERT_TRUE(log.reward.has_value());
    EXPECT_EQ(log.reward->type, "gems");
    EXPECT_EQ(log.reward->amount, 2);
    EXPECT_NE(log.rewardThread, std::this_thread::get_id());
    EXPECT_EQ(log.rewardThread, network().workerThreadId());
    // Still on screen until the player closes it; other events stay on the main thread.
    EXPECT_TRUE(controls_.AdShowing());
    network().CloseShowing();
    app_.Step();
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opened", "closed"}));
    for (auto id : log.mainEventThreads)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(network().RewardsEarned(), 1);
}

TEST_F(AdNetworkTest, ClosingARewardedAdEarlyEarnsNothing) {
    Install(R"({"units": {"video": {"delay": 0, "rewardSeconds": 5}}})");
    AdLog log;
    auto ad = Request(AdFormat::Rewarded, "video", log);
    app_.Step();
    ad->Show();
    // Stops at 4.5 s of a 5 s countdown. The 3 s run after the close would reach 7.5 s, so a
    // countdown that kept going would be caught.
    app_.RunFor(4.5);
    controls_.CloseAdEarly();
    app_.RunFor(3);  // well past the countdown
    controls_.WaitForWorkers();
    EXPECT_FALSE(log.reward.has_value());
    EXPECT_EQ(network().RewardsEarned(), 0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opened", "closed"}));
    EXPECT_FALSE(controls_.AdShowing());
    // Shown once: showing it again does nothing.
    ad->Show();
    app_.Step();
    EXPECT_FALSE(controls_.AdShowing());
}

TEST_F(AdNetworkTest, RewardIsReportedBeforeACloseThatDestroysTheAd) {
    // The countdown ends and the player closes the ad in the same frame; the close handler
    // destroys the ad, as a game re-requesting its slot does. The first ad's slow reward handler
    // keeps the worker busy, so the second ad's reward is still queued when its close is posted.
    Install(R"({"units": {"slow": {"delay": 0, "rewardSeconds": 1},
                          "video": {"delay": 0, "rewardSeconds": 1}}})");
    auto& ads = Services::Get().ads();
    AdLog slowLog, log;
    AdEvents slowEvents = slowLog.Events();
    slowEvents.onRewardEarned = [&slowLog](const AdReward& r) {
        // The sleep comes before the store, so the worker stays occupied for 200 ms while the main
        // thread goes on to the second ad.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        slowLog.reward = r;
    };
    auto slow = ads.RequestRewarded("slow", {}, std::move(slowEvents));
    std::unique_ptr<Ad> ad;
    AdEvents events = log.Events();
    // Captures the handle by reference because the ad is assigned only after this handler is
    // built.
    events.onClosed = [&] {
        log.events.push_back("closed");
        log.rewardBeforeClose = log.reward.has_value();
        // Comes last because destroying the ad may also destroy this handler and its captures.
        ad.reset();
    };
    ad = ads.RequestRewarded("video", {}, std::move(events));
    app_.Step();
    ASSERT_TRUE(slow->IsLoaded());
    ASSERT_TRUE(ad->IsLoaded());

    slow->Show();
    // Finishes the countdown without stepping frames, so the end of the countdown and the close
    // fall in the same frame.
    network().WatchToEnd();
    network().CloseShowing();
    // Delivers the first ad's close, leaving the screen free for the second.
    app_.Step();
    ad->Show();
    network().WatchToEnd();
    network().CloseShowing();
    app_.Step();
    EXPECT_EQ(ad, nullptr) << "destroyed by its close handler";
    network().WaitForCallbacks();
    EXPECT_TRUE(slowLog.reward.has_value());
    ASSERT_TRUE(log.reward.has_value()) << "the reward was dropped with the ad";
    EXPECT_TRUE(log.rewardBeforeClose);
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opened", "closed"}));
    EXPECT_EQ(network().RewardsEarned(), 2);
}

TEST_F(AdNetworkTest, WatchingToTheEndThroughTheControlsEarnsAtOnce) {
    // The countdown is far longer than the few frames stepped here, so a reward can only come from
    // the control that skips it.
    Install(R"({"units": {"video": {"delay": 0, "rewardSeconds": 30}}})");
    AdLog log;
    auto ad = Request(AdFormat::Rewarded, "video", log);
    app_.Step();
    ad->Show();
    app_.Step();
    controls_.WatchRewardedAdToEnd();
    // Read without a separate wait: the control must not return before the reward handler has run.
    EXPECT_TRUE(log.reward.has_value());
    app_.Step();
    // The test never closes the ad itself; the control does that as well.
    EXPECT_EQ(log.events.back(), "closed");
}

TEST_F(AdNetworkTest, InterstitialCloseButtonWorksOnlyAfterItsDelay) {
    Install(R"({"units": {"wait": {"delay": 0, "closeAfter": 2}, "now": {"delay": 0}}})");
    AdLog waitLog, nowLog;
    auto wait = Request(AdFormat::Interstitial, "wait", waitLog);
    auto now = Request(AdFormat::Interstitial, "now", nowLog);
    app_.Step();
    now->Show();
    app_.Step();
    EXPECT_TRUE(network().closeEnabled());
    // The first ad has to leave the screen before the second can open.
    network().CloseShowing();
    app_.Step();
    wait->Show();
    // A second full-screen ad cannot open over the first.
    app_.Step();
    EXPECT_FALSE(network().closeEnabled());
    // Together with the step before it this makes 1.9 s since the ad was shown, under the 2 s
    // limit; another 0.2 s passes it.
    app_.RunFor(1.8);
    EXPECT_FALSE(network().closeEnabled());
    app_.RunFor(0.2);
    EXPECT_TRUE(network().closeEnabled());
    EXPECT_EQ(nowLog.events, (std::vector<std::string>{"loaded", "opened", "closed"}));
}

TEST_F(AdNetworkTest, TappingAnAdLeavesTheAppAndKeepsItOnScreen) {
    Install(R"({"default": {"delay": 0}})");
    AdLog log;
    auto ad = Request(AdFormat::Interstitial, "popup", log);
    app_.Step();
    ad->Show();
    app_.Step();
    controls_.ClickAd();
    app_.Step();
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opened", "left"}));
    EXPECT_TRUE(controls_.AdShowing());
}

TEST_F(AdNetworkTest, BannerShowsWhenLoadedAndReportsATapAsOpenLeaveClose) {
    Install(R"({"default": {"delay": 0}})");
    AdLog log;
    auto banner = Request(AdFormat::Banner, "strip", log);
    app_.Step();
    EXPECT_EQ(log.events, std::vector<std::string>{"loaded"});
    // The banner was on screen without a show call, and its opened event comes from the tap, not
    // from appearing as with an interstitial.
    network().ClickBanner("strip");
    app_.Step();
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opened", "left", "closed"}));
    banner->Hide();
    // Emptied so that the check below sees only what the second tap produces.
    log.events.clear();
    network().ClickBanner("strip");  // hidden: nothing to tap
    app_.Step();
    EXPECT_TRUE(log.events.empty());
}

TEST_F(AdNetworkTest, DestroyedAdsReportNothing) {
    Install(R"({"units": {"video": {"delay": 0, "rewardSeconds": 1}}})");
    AdLog loading, shown;
    auto a = Request(AdFormat::Interstitial, "popup", loading);
    // Destroyed before any frame runs, so the load is still pending at this point.
    a.reset();
    auto b = Request(AdFormat::Rewarded, "video", shown);
    app_.Step();
    b->Show();
    app_.Step();
    b.reset();  // takes it off screen too
    EXPECT_FALSE(controls_.AdShowing());
    // Outlasts the 1 s countdown, so a reward still running for the destroyed ad would appear. Its
    // log also has no closed event: destruction is not reported as a close.
    app_.RunFor(2);
    controls_.WaitForWorkers();
    EXPECT_TRUE(loading.events.empty());
    EXPECT_EQ(shown.events, (std::vector<std::string>{"loaded", "opened"}));
    EXPECT_FALSE(shown.reward.has_value());
}

TEST_F(AdNetworkTest, ControlsSettleLoadsInFlightAndRecordTestDevices) {
    // Ten seconds is far beyond the single frame stepped below, so any event there must come from
    // the controls.
    Install(R"({"default": {"delay": 10}})");
    AdLog okLog, badLog;
    AdRequest request;
    request.testDevices = {kAdTestDeviceSimulator, Services::Get().ads().DeviceId()};
    auto ok = Services::Get().ads().RequestInterstitial("ok", request, okLog.Events());
    auto bad = Services::Get().ads().RequestInterstitial("bad", {}, badLog.Events());
    controls_.MakeAdUnitFill("ok");
    controls_.MakeAdUnitFail("bad", {1, "Invalid request"});
    app_.Step();
    EXPECT_EQ(okLog.events, std::vector<std::string>{"loaded"});
    EXPECT_EQ(badLog.events, std::vector<std::string>{"failed"});
    EXPECT_EQ(badLog.error->message, "Invalid request");
    // Stops the test before the first request is indexed; requests are kept in the order they were
    // made.
    ASSERT_EQ(network().requests().size(), 2u);
    EXPECT_EQ(network().requests()[0].testDevices,
              (std::vector<std::string>{"SIMULATOR", "TUMBLEWELD-LOCAL-DEVICE"}));
    // Later requests of the unit keep the chosen outcome.
    AdLog again;
    auto bad2 = Services::Get().ads().RequestInterstitial("bad", {}, again.Events());
    // One frame is enough again, so the chosen failure also overrides the 10 s delay for later
    // requests.
    app_.Step();
    EXPECT_EQ(again.events, std::vector<std::string>{"failed"});
}

TEST_F(AdNetworkTest, AnAdReplacedFromItsOwnCloseHandlerLoadsAgain) {
    // The game's pattern: on close, request the slot again into the same handle.
    Install(R"({"default": {"delay": 0}})");
    std::unique_ptr<Ad> slot;
    int loads = 0, closes = 0;
    // Held in a named function object so that the close handler inside it can call it again.
    std::function<void()> request = [&] {
        AdEvents e;
        e.onLoaded = [&] { ++loads; };
        e.onClosed = [&] {
            ++closes;
            request();
        };
        // The new ad is requested first and the assignment then destroys the old one, while the
        // old ad's close handler is still running.
        slot = Services::Get().ads().RequestInterstitial("popup", {}, e);
    };
    request();
    app_.Step();
    slot->Show();
    app_.Step();
    controls_.CloseAdEarly();
    // Two frames: one delivers the close, which requests the replacement, and the other lets that
    // replacement load.
    app_.Step(2);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(slot->IsLoaded());
}

}  // namespace
}  // namespace tw
