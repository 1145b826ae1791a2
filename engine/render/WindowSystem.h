#pragma once
#include <cstdint>
#include <unordered_map>

#include "engine/core/EngineSystem.h"

struct SDL_Window;
union SDL_Event;

namespace tw {

// The window's platform events, turned into engine input and lifecycle calls in phase 1: keys,
// the mouse (pointer 0; -1 while hovering without a button), touch fingers (pointers 1, 2, ...),
// F11 for fullscreen, the close button (quit), minimise / focus loss / going to the background
// (pause), the phone's back key (Escape), turns and resizes of the screen (the render system
// reads the safe area again), and a reset of the render device or its targets (the renderer makes
// its textures again).
class WindowSystem : public EngineSystem {
public:
    explicit WindowSystem(SDL_Window* window) : window_(window) {}
    void BeginFrame() override;
    // Handles one event (public so tests can feed synthetic SDL events).
    void HandleEvent(const SDL_Event& e);
    void ToggleFullscreen();

private:
    void SetPaused(bool paused);
    // Tells the render system to read the screen's insets and density again.
    void DisplayChanged();
    int PointerIdForFinger(int64_t finger);
    SDL_Window* window_;
    bool paused_ = false;
    bool mouseDown_ = false;
    std::unordered_map<int64_t, int> fingers_;
};

}  // namespace tw
