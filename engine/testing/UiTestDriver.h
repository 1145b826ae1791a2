#pragma once
#include <string>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace tw {

class GameObject;
class TestApp;

// Plays the UI as a person would: taps and drags objects found by path, presses keys. The app
// brings the presentation (renderer, UI events) it drives.
class UiTestDriver {
public:
    explicit UiTestDriver(TestApp& app);

    // "Canvas/Panel/Button": a root object's name, then children's names. Inactive objects count.
    GameObject* Find(std::string_view path) const;
    // Centre of the object's rectangle in screen pixels (layout brought up to date first).
    Vec2 ScreenPoint(std::string_view path) const;
    // What a press at the object's centre would hit: the object itself or one of its children.
    bool IsTappable(std::string_view path) const;
    // Why the last Tap/Drag failed ("not found", "hidden", "covered by X").
    const std::string& lastError() const { return error_; }

    // Press and release at the object's centre (one frame each). False, without tapping, when
    // the object is missing, hidden or covered.
    bool Tap(std::string_view path, int pointerId = 0);
    // Press at the object's centre, move by `delta` pixels over `frames` frames, release.
    bool Drag(std::string_view path, Vec2 delta, int frames = 10, int pointerId = 0);
    void TapAt(Vec2 screen, int pointerId = 0);

    // Raw pointer events, each followed by one frame.
    void PointerDown(int id, Vec2 screen);
    void PointerMove(int id, Vec2 screen);
    void PointerUp(int id, Vec2 screen);
    // Several events in the same frame (two fingers at once), then one frame.
    void PostPointer(int id, PointerPhase phase, Vec2 screen);
    void Step(int frames = 1);

    // Key down for one frame, then up for one frame.
    void PressKey(KeyCode key);
    void HoldKey(KeyCode key, int frames);

private:
    TestApp& app_;
    std::string error_;
};

}  // namespace tw
