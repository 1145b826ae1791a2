#pragma once
#include <cstdint>
#include <string_view>

namespace tw {

// Frame time of the running engine. deltaTime is scaled (and equals fixedDeltaTime inside
// FixedUpdate); unscaled values ignore the time scale.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
// The scale when nobody asks for another (1 by default); for tools and engine tests. Game code
// asks through RequestTimeScale instead, so no caller can undo another's slow motion or pause.
void SetTimeScale(float scale);
// Asks for `scale` under `key` (a new request of the same key replaces the old one). The time
// scale is the lowest of the base and every request; EndTimeScale removes only that key's.
void RequestTimeScale(std::string_view key, float scale);
void EndTimeScale(std::string_view key);
bool HasTimeScaleRequest(std::string_view key);
// The keys the engine and the services use themselves.
inline constexpr std::string_view kPauseScaleKey = "pause";  // the app is paused
inline constexpr std::string_view kFocusScaleKey = "focus";  // the app lost the focus
inline constexpr std::string_view kAdScaleKey = "ad";        // a full-screen ad covers the game
double time();
double unscaledTime();
double fixedTime();
int64_t frameCount();
bool inFixedStep();
// Longest real frame the loop accepts; slower frames are clamped to it.
inline constexpr float kMaxFrameTime = 1.f / 3.f;
}  // namespace Time

}  // namespace tw
