// The one main of every test binary: it runs headless wherever it is started (CTest, by hand from
// any folder, a debugger), so nothing depends on an environment set up by the build.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    // Kept when the caller set them (a developer watching a real window, say).
    setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);
    setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
