/*
 * Turns taps, drags and key presses into Input events and steps the app so that the engine handles
 * them. Objects are looked up by path through UiLocator on each call, so no object pointer is kept
 * between calls. Tap and Drag record in error_ why they refused, and clear it when they go ahead.
 */
#include "engine/testing/UiTestDriver.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/UiLocator.h"

namespace tw {

UiTestDriver::UiTestDriver(TestApp& app) : app_(app) {}

GameObject* UiTestDriver::Find(std::string_view path) const {
    return UiLocator::Find(path);
}

Vec2 UiTestDriver::ScreenPoint(std::string_view path) const {
    GameObject* g = Find(path);
    // A missing object gives Vec2{} and leaves error_ alone.
    return g ? UiLocator::ScreenPoint(*g) : Vec2{};
}

bool UiTestDriver::IsTappable(std::string_view path) const {
    GameObject* g = Find(path);
    return g && UiLocator::IsTappable(*g);
}

bool UiTestDriver::Tap(std::string_view path, int pointerId) {
    GameObject* g = Find(path);
    if (!g) {
        error_ = std::string(path) + ": not found";
        return false;
    }
    if (std::string why = UiLocator::WhyNotTappable(*g); !why.empty()) {
        error_ = std::string(path) + ": " + why;
        return false;
    }
    error_.clear();
    TapAt(UiLocator::ScreenPoint(*g), pointerId);
    return true;
}

// Asks only that the object is active, while Tap also refuses a covered one. A delta of 100 pixels
// over 10 frames moves to 10, 20 and so on up to 100 from the start point; with press and release
// that makes 12 frames.
bool UiTestDriver::Drag(std::string_view path, Vec2 delta, int frames, int pointerId) {
    GameObject* g = Find(path);
    if (!g || !g->activeInHierarchy()) {
        error_ = std::string(path) + (g ? ": hidden" : ": not found");
        return false;
    }
    error_.clear();
    Vec2 start = ScreenPoint(path);
    PointerDown(pointerId, start);
    frames = std::max(frames, 1);
    for (int i = 1; i <= frames; ++i)
        PointerMove(pointerId, start + delta * (static_cast<float>(i) / frames));
    PointerUp(pointerId, start + delta);
    return true;
}

void UiTestDriver::TapAt(Vec2 p, int id) {
    PointerDown(id, p);
    PointerUp(id, p);
}

void UiTestDriver::PostPointer(int id, PointerPhase phase, Vec2 p) {
    Input::PostPointer({id, phase, p});
}

void UiTestDriver::PointerDown(int id, Vec2 p) {
    PostPointer(id, PointerPhase::Down, p);
    app_.Step();
}
void UiTestDriver::PointerMove(int id, Vec2 p) {
    PostPointer(id, PointerPhase::Move, p);
    app_.Step();
}
void UiTestDriver::PointerUp(int id, Vec2 p) {
    PostPointer(id, PointerPhase::Up, p);
    app_.Step();
}

void UiTestDriver::Step(int frames) {
    app_.Step(frames);
}

void UiTestDriver::PressKey(KeyCode key) {
    HoldKey(key, 1);
}

void UiTestDriver::HoldKey(KeyCode key, int frames) {
    Input::PostKey(key, true);
    // HoldKey(key, 3) runs four frames: three with the key down and one after its release.
    app_.Step(std::max(frames, 1));
    Input::PostKey(key, false);
    app_.Step();
}

}  // namespace tw
