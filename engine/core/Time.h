#pragma once
#include <cstdint>

namespace tw {

// Frame time of the running engine. deltaTime is scaled (and equals fixedDeltaTime inside
// FixedUpdate); unscaled values ignore the time scale.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
double time();
double unscaledTime();
double fixedTime();
int64_t frameCount();
bool inFixedStep();
// Longest real frame the loop accepts; slower frames are clamped to it.
inline constexpr float kMaxFrameTime = 1.f / 3.f;
}  // namespace Time

}  // namespace tw
