#pragma once

namespace tw {

// Whether the running engine plays a recorded run back. Whatever would feed input of its own
// (a pilot that taps and steers) stays away then: the recording already holds its input.
namespace InputReplay {
bool IsReplaying();
}  // namespace InputReplay

}  // namespace tw
