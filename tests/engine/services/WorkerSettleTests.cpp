// The local services answer some calls on their worker threads, as phone SDKs do; the game hands
// those answers to the main thread. However slowly the worker gets to them, an answer to a call
// of one frame reaches the main thread's work of the next frame, so that two runs of the same
// frames see the answers in the same frames.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "ServiceTestUtil.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "engine/testing/TestApp.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

struct SlowAnswer {
    const char* service;
    // Makes the call; `answer` runs on the service's worker thread.
    std::function<void(std::function<void()> answer)> call;
};

TEST(ServiceWorkers, ASlowWorkersAnswerReachesTheNextFrame) {
    const SlowAnswer cases[] = {
        {"analytics dependency check",
         [](std::function<void()> answer) {
             Services::Get().analytics().CheckDependencies(
                 [answer](DependencyStatus) { answer(); });
         }},
        {"remote configuration fetch",
         [](std::function<void()> answer) {
             Services::Get().remoteConfig().Fetch(0, [answer](FetchStatus) { answer(); });
         }},
    };
    for (const SlowAnswer& c : cases) {
        SCOPED_TRACE(c.service);
        TestApp app;
        InstallLocalServices(app.engine(), testutil::SettingsFor(app));
        Engine& engine = app.engine();
        int handed = 0;
        c.call([&engine, &handed] {
            std::this_thread::sleep_for(50ms);  // a busy worker
            engine.mainThread().Post([&handed] { ++handed; });
        });
        app.Step();
        EXPECT_EQ(handed, 1) << "the answer missed the frame after the call";
        app.Step();
        EXPECT_EQ(handed, 1);
    }
}

// The reward is earned in the frame the countdown ends; the game's handler, called on the
// worker, hands it to the main thread, where it arrives in that same frame.
TEST(ServiceWorkers, ASlowRewardReachesTheFrameItWasEarnedIn) {
    TestApp app(TestAppOptions{.frameTime = 0.1});
    LocalServicesSettings settings = testutil::SettingsFor(app);
    settings.adsConfigPath = app.dataDir() + "/ads.json";
    testutil::WriteFile(settings.adsConfigPath,
                        R"({"units": {"video": {"delay": 0, "rewardSeconds": 1}}})");
    InstallLocalServices(app.engine(), settings);
    Engine& engine = app.engine();
    int handed = 0;
    AdEvents events;
    events.onRewardEarned = [&engine, &handed](const AdReward&) {
        std::this_thread::sleep_for(50ms);
        engine.mainThread().Post([&handed] { ++handed; });
    };
    auto ad = Services::Get().ads().RequestRewarded("video", {}, std::move(events));
    app.Step();
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    app.Step(9);  // 0.9 s of the countdown
    EXPECT_EQ(handed, 0);
    app.Step();  // the countdown ends
    EXPECT_EQ(handed, 1) << "the reward missed the frame it was earned in";
}

}  // namespace
}  // namespace tw
