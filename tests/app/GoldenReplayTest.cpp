// One short fight recorded once and kept in the repo, replayed by every build on every processor:
// the recording holds each frame's fingerprint of the simulation, so a change that moves the
// simulation anywhere (a compiler fusing multiply-adds, a C library's sine, a changed table or
// a physics change) fails here with the frame where the run went another way. When the
// simulation changes on purpose, record it again as README's "Record and replay" says and put
// the new summary line below.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/TempFolder.h"
#include "tests/app/RunApp.h"

namespace {

using ::testing::HasSubstr;

const std::string kGolden = std::string(TW_GOLDEN_DIR) + "/autofight-seed7.txt";
// What the recorded run logged at its end.
constexpr const char* kSummary =
    "[info] Autofight: level 1, win, 15.28 s, hits given 6, hits taken 5, weapon pick-ups 0";
constexpr const char* kFrames = "Stopped after 2013 frames";

std::string ReplayLine(const std::string& output) {
    const size_t at = output.find("Replay: ");
    return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
}

TEST(GoldenReplay, TheKeptFightReplaysToTheSameEndFrameByFrame) {
    const tw::TempFolder dir("tw-golden");
    const apptest::RunResult r =
        apptest::RunApp("--replay '" + kGolden + "' --data-dir '" + (dir / "data") + "'");
    ASSERT_EQ(r.exitCode, 0) << ReplayLine(r.output) << "\n"
                             << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000
                                                                       : 0);
    EXPECT_THAT(r.output, HasSubstr(kSummary));
    EXPECT_THAT(r.output, HasSubstr(kFrames));
}

}  // namespace
