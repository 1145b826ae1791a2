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

}  // namespace
}  // namespace tw
