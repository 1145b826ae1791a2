#pragma once
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/time/DeviceClock.h"

// The device clock of the running engine, for the game's clocks (TimeCore and the reward timers).
// The app runs on the real clock; a test installs a TestDeviceClock it can move.
class DeviceClockSystem final : public tw::EngineSystem {
public:
    explicit DeviceClockSystem(std::unique_ptr<tw::DeviceClock> clock) : clock_(std::move(clock)) {}

    const tw::DeviceClock& clock() const { return *clock_; }

    // The installed clock; installs the OS clock the first time when none was given.
    static const tw::DeviceClock& Current();

    // Installs `clock` on the running engine (replacing any earlier one) and hands it back.
    template <class TClock>
    static TClock& Install(std::unique_ptr<TClock> clock) {
        TClock& ref = *clock;
        Replace(std::move(clock));
        return ref;
    }

private:
    static void Replace(std::unique_ptr<tw::DeviceClock> clock);
    std::unique_ptr<tw::DeviceClock> clock_;
};
