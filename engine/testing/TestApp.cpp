#include "engine/testing/TestApp.h"

#include <cstdlib>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace tw {

TestApp::TestApp(double frameTime, uint64_t seed) {
    Log::SetStderrEnabled(std::getenv("TW_TEST_LOG") != nullptr);
    auto clock = std::make_unique<ManualClock>(frameTime);
    clock_ = clock.get();
    engine_ = std::make_unique<Engine>(std::move(clock));
    Random::Shared().Seed(seed);
}

TestApp::~TestApp() {
    engine_.reset();
    Log::SetStderrEnabled(true);
}

void TestApp::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Frame();
}

void TestApp::RunFor(double seconds) {
    const double end = clock_->NowSeconds() + seconds - 1e-9;
    while (clock_->NowSeconds() < end) engine_->Frame();
}

bool TestApp::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        engine_->Frame();
        if (condition()) return true;
    }
    return false;
}

void TestApp::LoadScene(const std::string& name) {
    SceneManager::LoadScene(name);
    engine_->Frame();
}

}  // namespace tw
