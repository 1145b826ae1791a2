/*
 * Drains SDL's event queue at the start of a frame and turns each event into input posts, pause
 * and focus calls, quit requests or notices to the render system. Mouse and touch positions are
 * converted to drawable pixels before posting. Three things are remembered between events: whether
 * the game is paused, whether the left button is down, and which pointer id each finger holds.
 */
#include "engine/render/WindowSystem.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/render/RenderSystem.h"

namespace tw {

namespace {
// The ranges rely on letters, digits and function keys being consecutive in both SDL and KeyCode:
// SDLK_c is two past SDLK_a, so it becomes A + 2. Keys without a match give None, which
// HandleEvent does not post.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        default:
            return KeyCode::None;
    }
}
}  // namespace

void WindowSystem::BeginFrame() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
}

void WindowSystem::DisplayChanged() {
    // There may be no render system, in which case the notice is dropped.
    if (RenderSystem* render = RenderSystem::Find()) render->DisplayChanged();
}

void WindowSystem::SetPaused(bool paused) {
    // One change can arrive as several events, such as minimising and losing focus; only a real
    // change of state reaches the engine.
    if (paused == paused_) return;
    paused_ = paused;
    Engine::Get().SendApplicationPause(paused);
}

void WindowSystem::ToggleFullscreen() {
    if (!window_) return;
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so a window in either
    // full-screen mode passes this test and goes back to windowed.
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Gives a finger the same id from touch to release. Ids start at 1 because 0 is the mouse, and
// freed ones are used again: with 1 and 3 held, a new finger gets 2.
int WindowSystem::PointerIdForFinger(int64_t finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    // The smallest id not held by another finger.
    int id = 1;
    for (;;) {
        bool taken = false;
        for (auto& [f, used] : fingers_)
            if (used == id) taken = true;
        if (!taken) break;
        ++id;
    }
    // Recorded at once, so that the finger's later events find the same id and no other finger can
    // take it.
    fingers_[finger] = id;
    return id;
}

void WindowSystem::HandleEvent(const SDL_Event& e) {
    Engine& engine = Engine::Get();
    // Window points to drawable pixels (they differ on high-DPI screens).
    float sx = 1, sy = 1;
    int pw = 0, ph = 0;
    if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (SDL_Renderer* r = SDL_GetRenderer(window_)) SDL_GetRendererOutputSize(r, &pw, &ph);
        // A window of 1280 x 720 points with an output of 2560 x 1440 pixels gives a factor of 2.
        // Without a renderer pw stays 0 and the factors stay 1.
        if (ww > 0 && wh > 0 && pw > 0) {
            sx = static_cast<float>(pw) / ww;
            sy = static_cast<float>(ph) / wh;
        }
    }
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            engine.RequestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            DisplayChanged();  // the phone may have turned while the game was away
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // Android drops the GL context's textures while the app is away (and some drivers
            // its render targets): without new ones the screen would draw blank or garbage.
            if (RenderSystem* render = RenderSystem::Find()) render->renderer().ReleaseTextures();
            break;
        case SDL_DISPLAYEVENT:
            // Turning between the two landscapes keeps the size but swaps the cut-out's side.
            if (e.display.event == SDL_DISPLAYEVENT_ORIENTATION) DisplayChanged();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // SDL sends this for resizes by the user and by the program alike, so switching to
                // full screen is covered too.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    DisplayChanged();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    engine.RequestQuit();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Focus is reported on every such event, before the pause; unlike the pause,
                    // it is not checked against an earlier state.
                    engine.SendApplicationFocus(false);
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    engine.SendApplicationFocus(true);
                    SetPaused(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key gives one press and one release.
            if (e.key.repeat) break;
            bool down = e.type == SDL_KEYDOWN;
            // The key is still mapped and posted below, so the game hears F11 as well.
            if (down && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
            KeyCode k = MapKey(e.key.keysym.sym);
            if (k != KeyCode::None) Input::PostKey(k, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also makes mouse events out of touches. The finger cases already post those, so
            // letting them through would count each touch twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // Kept for motion events, which use it to tell a drag (pointer 0) from hovering (-1).
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            Input::PostPointer({0,
                                mouseDown_ ? PointerPhase::Down : PointerPhase::Up,
                                {e.button.x * sx, e.button.y * sy}});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::PostPointer(
                {mouseDown_ ? 0 : -1, PointerPhase::Move, {e.motion.x * sx, e.motion.y * sy}});
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // Natural scrolling (the system's "flipped" direction) turns the wheel's sign over.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
#if SDL_VERSION_ATLEAST(2, 26, 0)
            // The event carries the cursor position in window points, so it is scaled like the
            // other mouse positions.
            const Vec2 at{e.wheel.mouseX * sx, e.wheel.mouseY * sy};
#else
            // Before SDL 2.26 the wheel event has no position, so the one Input holds is used.
            const Vec2 at = Input::mousePosition();
#endif
            // The precise values keep the fractions of a step that trackpads and smooth wheels
            // report.
            Input::PostScroll({at, {e.wheel.preciseX * flip, e.wheel.preciseY * flip}});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = PointerIdForFinger(e.tfinger.fingerId);
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            // SDL gives finger positions as fractions of the window from 0 to 1, so they are
            // multiplied by the full output size, not by the point-to-pixel factor: 0.5 across
            // 2560 pixels is 1280.
            Input::PostPointer({id, phase, {e.tfinger.x * pw, e.tfinger.y * ph}});
            // Done after posting, so the release still carries the finger's id; from here the id
            // is free for the next touch.
            if (phase == PointerPhase::Up) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        default:
            break;
    }
}

}  // namespace tw
