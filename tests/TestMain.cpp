// The one main of every test binary: it runs headless wherever it is started (CTest, by hand from
// any folder, a debugger), so nothing depends on an environment set up by the build.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// 0 when the folder takes new entries from this user, else why not.
int WhyNotWritable(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

// Every test folder is made under TMPDIR (or /tmp); a TMPDIR this user may not write (another
// user's, gone) moves them, and the programs the tests start, to a place that works.
void UseAWritableTempFolder() {
    const char* set = std::getenv("TMPDIR");
    const std::string first = set && *set ? set : "/tmp";
    const int why = WhyNotWritable(first);
    if (why == 0) return;
    for (const char* other : {"/tmp", "/var/tmp"}) {
        if (first != other && WhyNotWritable(other) == 0) {
            std::fprintf(stderr, "Test folders go under %s: %s is not writable (%s).\n", other,
                         first.c_str(), std::strerror(why));
            setenv("TMPDIR", other, /*overwrite=*/1);
            return;
        }
    }
    std::fprintf(stderr, "No writable temp folder: %s (%s); set TMPDIR to one.\n", first.c_str(),
                 std::strerror(why));
}

}  // namespace

int main(int argc, char** argv) {
    // Kept when the caller set them (a developer watching a real window, say).
    setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);
    setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
    UseAWritableTempFolder();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
