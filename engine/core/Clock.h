#pragma once
#include <chrono>

namespace tw {

// Source of the frame loop's time in seconds. Real in the app, stepped exactly in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double NowSeconds() = 0;
    // Called once at the start of every frame, before the frame reads the time.
    virtual void BeginFrame() {}
};

class RealClock final : public Clock {
public:
    double NowSeconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Advances only when told to; `autoStep` is added before every frame when non-zero.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double autoStep = 0) : autoStep_(autoStep) {}
    double NowSeconds() override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void SetAutoStep(double seconds) { autoStep_ = seconds; }
    double autoStep() const { return autoStep_; }
    void Tick() { now_ += autoStep_; }
    void BeginFrame() override { Tick(); }

private:
    double now_ = 0;
    double autoStep_;
};

}  // namespace tw
