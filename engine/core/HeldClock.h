#pragma once
#include <memory>

#include "engine/core/Clock.h"

namespace tw {

// Reads another clock once per frame and shows that reading until the next frame, so everything
// that asks for the time within one frame (the frame loop, the device clock, a run being
// recorded) sees the same value.
class HeldClock final : public Clock {
public:
    explicit HeldClock(std::unique_ptr<Clock> inner)
        : inner_(std::move(inner)), now_(inner_->NowSeconds()) {}
    double NowSeconds() override { return now_; }
    void BeginFrame() override {
        inner_->BeginFrame();
        now_ = inner_->NowSeconds();
    }

private:
    std::unique_ptr<Clock> inner_;
    double now_;
};

}  // namespace tw
