// A recording handed in with a bug report may be anything; reading it must neither crash nor
// accept something that does not read back the same once written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/RunRecording.h"

namespace {
std::string Text(const tw::RunRecording& run) {
    std::string t = tw::FormatRunHeader(run);
    for (const tw::RecordedFrame& f : run.frames)
        t += tw::FormatRecordedFrame(f);
    return t + tw::FormatRunEnd(static_cast<int64_t>(run.frames.size()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tw::RunRecordingParse parsed = tw::ParseRunRecording(text);
    if (!parsed.run) {
        if (parsed.error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    // What was accepted writes out as text that reads back to the same run.
    const std::string once = Text(*parsed.run);
    const tw::RunRecordingParse again = tw::ParseRunRecording(once);
    if (!again.run || Text(*again.run) != once) std::abort();
    return 0;
}
