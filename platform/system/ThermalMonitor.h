#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// The device's thermal status levels (as Android reports them).
enum class ThermalStatus : std::int32_t {
    None = 0,
    Light = 1,
    Moderate = 2,
    Severe = 3,
    Critical = 4,
    Emergency = 5,
    Shutdown = 6,
};

const char* ThermalStatusName(ThermalStatus status);

// The device's thermal status and power-save mode, with change notifications.
// A desktop neither throttles nor saves power the way a phone does, so this
// stand-in reports None and no power save until its state is set (by tests,
// or by a host that can tell). Thread safe.
//
// Notifications go out only after StartListening and only for a real change.
// Each subscriber gives a poster that runs the handler on its own thread (the
// main thread, through the dispatcher); without one the handler runs on the
// thread that made the change. A handler whose subscription was removed is not
// called, even when its notification was already posted.
class ThermalMonitor {
public:
    using ThermalHandler = std::function<void(ThermalStatus)>;
    using PowerSaveHandler = std::function<void(bool)>;
    using Poster = std::function<void(std::function<void()>)>;
    using Token = std::uint64_t;

    static void StartListening();
    static bool IsListening();
    static ThermalStatus CurrentThermalStatus();
    static bool IsPowerSaveMode();

    // 0 for an empty handler.
    static Token SubscribeThermalStatusChanged(ThermalHandler handler, Poster poster = {});
    static Token SubscribePowerSaveModeChanged(PowerSaveHandler handler, Poster poster = {});
    static void Unsubscribe(Token token);

    // The state the device reports now.
    static void SetThermalStatus(ThermalStatus status);
    static void SetPowerSaveMode(bool enabled);

    // Nominal, no power save, not listening, no subscribers.
    static void Reset();
};

} // namespace platform
