/*
 * Builds an engine on a ManualClock with a store, headless audio, null presentation and local
 * services, then runs it frame by frame. The store and the local services share dataDir_.
 * Stepping, running for a time, waiting for a condition and loading a scene all come down to
 * calling Frame on the engine.
 */
#include "engine/testing/TestApp.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/StoreSystem.h"
#include "engine/services/local/LocalServices.h"
#include "engine/ui/Presentation.h"

namespace tw {

std::string TestApp::MakeTempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "tw-test-XXXXXX").string();
    if (!mkdtemp(templ.data())) return {};
    return templ;
}

TestApp::TestApp(const TestAppOptions& options) {
    Log::SetStderrEnabled(std::getenv("TW_TEST_LOG") != nullptr);
    auto clock = std::make_unique<ManualClock>(options.frameTime);
    // The engine takes ownership of the clock below, so this raw pointer is usable only while
    // engine_ lives.
    clock_ = clock.get();
    engine_ = std::make_unique<Engine>(std::move(clock));
    Random::Shared().Seed(options.seed);
    dataDir_ = options.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = MakeTempDir();
        ownsDataDir_ = true;
    }
    engine_->AddSystem(std::make_unique<StoreSystem>(dataDir_ + "/tumbleweld.db"));
    InstallAudio(*engine_, /*headless=*/true);
    PresentationSettings presentation;
    presentation.mode = PresentationMode::Null;
    InstallPresentation(*engine_, presentation);
    InstallLocalServices(*engine_, LocalServicesSettings{.dataDir = dataDir_});
}

TestApp::~TestApp() {
    // The engine goes first, so that its store is gone before the folder is deleted.
    engine_.reset();
    if (ownsDataDir_ && !dataDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    Log::SetStderrEnabled(true);
}

void TestApp::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine_->Frame();
}

void TestApp::RunFor(double seconds) {
    // The small margin absorbs rounding: 60 frames of 1/60 s may add up to just under 1, which
    // would cost a 61st.
    const double end = clock_->NowSeconds() + seconds - 1e-9;
    while (clock_->NowSeconds() < end)
        engine_->Frame();
}

bool TestApp::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        engine_->Frame();
        // A condition that already held before the call still costs one frame.
        if (condition()) return true;
    }
    return false;
}

void TestApp::LoadScene(const std::string& name) {
    SceneManager::LoadScene(name);
    engine_->Frame();
}

}  // namespace tw
