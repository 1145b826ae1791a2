#pragma once
#include "engine/core/Component.h"

namespace tw {

// Keeps a full-screen UI node inside the screen's safe area (Screen::safeInsets, in the canvas's
// units), following the insets the platform reports as they change (a phone turned to the other
// landscape moves its cut-out). Bleed does the opposite for a backdrop under an inset parent: it
// reaches past the parent by the same insets, out to the screen's edges.
class SafeAreaFitter : public Behaviour {
public:
    enum class Mode { Inside, Bleed };
    SafeAreaFitter() = default;
    explicit SafeAreaFitter(Mode mode) : mode_(mode) {}
    Mode mode() const { return mode_; }

    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }
    // Sets the node's anchors to its parent's corners and its offsets to the insets now.
    void Fit();

private:
    Mode mode_ = Mode::Inside;
};

}  // namespace tw
