#pragma once
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Input.h"
#include "engine/time/DateTime.h"

namespace tw {

// Platform events that reach the game besides input (Quit: the window was closed).
enum class LifecycleEvent { Pause, Resume, FocusLost, FocusGained, Quit };

// What one frame of a run got from the platform: the frame clock's reading and the events
// delivered at its start; and whether the game itself asked to quit in it and the simulation's
// fingerprint at its end (Engine::SimulationHash), which a replay checks to see that it went the
// same way.
struct RecordedFrame {
    double clock = 0;
    std::vector<LifecycleEvent> lifecycle;
    std::vector<KeyEvent> keys;
    std::vector<PointerEvent> pointers;
    std::vector<ScrollEvent> scrolls;  // turns of the mouse wheel
    bool gameQuit = false;
    std::optional<uint64_t> state;  // nothing in recordings made before it was written
};

// Everything a run depends on, so that it can be played again: the random seed, the clocks'
// starting points, whether the data folder was empty, the app's own settings (name, value), and
// every frame's time and events. Saved as plain text, one item a line:
//
//   tw-run-recording 1
//   seed 7
//   device-start 2026-12-24T23:17:00.1234567+01:00
//   clock-start 0
//   data-folder empty
//   option autofight on
//   frame 0.016666666666666666
//   key Escape down
//   pointer 1 down 640 360
//   pause
//   game-quit
//   state 9f1c0e6a5b2d4378
//   end 1
struct RunRecording {
    static constexpr std::string_view kFormat = "tw-run-recording";
    static constexpr int kVersion = 1;
    // The longest line a recording may hold (its lines are short; an option's value is the
    // longest).
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    uint64_t seed = 0;
    DateTime deviceStart;
    double clockStart = 0;
    bool emptyDataFolder = true;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<RecordedFrame> frames;

    // The value of an option; nothing when the run did not note it.
    std::optional<std::string> Option(std::string_view name) const;
};

// The lines before the first frame, the lines of one frame, and the last line.
std::string FormatRunHeader(const RunRecording& run);
std::string FormatRecordedFrame(const RecordedFrame& frame);
std::string FormatRunEnd(int64_t frames);

struct RunRecordingParse {
    std::optional<RunRecording> run;
    std::string error;  // why the text is refused: "line 12: ..."; empty when it was read
};

// Reads what FormatRunHeader, FormatRecordedFrame and FormatRunEnd wrote. Refuses another format
// or version, an unknown or malformed line, a missing header item and a text that does not end
// with its end line or whose frame count disagrees with it.
RunRecordingParse ParseRunRecording(std::string_view text);
// The same, read line by line from a stream (a file), so that the text is never held whole; a
// line over RunRecording::kMaxLineBytes is refused. Input quoted in an error is shown escaped and
// cut short.
RunRecordingParse ParseRunRecording(std::istream& in);

}  // namespace tw
