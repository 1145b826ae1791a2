/*
 * Keeps the game's clock in a system on the running engine: Current adds one with the OS clock if
 * there is none, and Replace swaps the clock inside an existing system.
 */
#include "game/core/DeviceClockSystem.h"

#include "engine/core/Engine.h"
#include "engine/time/SystemDeviceClock.h"

const tw::DeviceClock& DeviceClockSystem::Current() {
    tw::Engine& engine = tw::Engine::Get();
    if (auto* system = engine.GetSystem<DeviceClockSystem>()) return system->clock();
    auto& added = engine.AddSystem(
        std::make_unique<DeviceClockSystem>(std::make_unique<tw::SystemDeviceClock>()));
    return added.clock();
}

void DeviceClockSystem::Replace(std::unique_ptr<tw::DeviceClock> clock) {
    tw::Engine& engine = tw::Engine::Get();
    if (auto* system = engine.GetSystem<DeviceClockSystem>()) {
        // This destroys the earlier clock, so a reference obtained from Current() must not be kept
        // across a replacement.
        system->clock_ = std::move(clock);
        return;
    }
    engine.AddSystem(std::make_unique<DeviceClockSystem>(std::move(clock)));
}
