#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/time/NTPServerSettings.h"
#include "core/time/TimeUtils.h"
#include "engine/runtime/Event.h"

namespace ZUDiru::Utils {

// Asks the configured time server for the time with one SNTP exchange per run.
// Each attempt runs its UDP exchange on a worker thread of its own; a frame-stepped
// task on the main thread waits for it, checks and converts the reply, and retries
// while it fails. Once a reply is taken, network time is that reply plus the real
// time elapsed since, unaffected by the device clock and the time scale.
// Main thread only, except that the worker logs from its own thread.
class NTPServerTimeManager {
public:
    static constexpr uint16_t NTP_SERVER_PORT = 123;
    static constexpr int32_t NTP_BUFFER_SIZE = 48;
    static constexpr uint8_t NTP_HEADER = 0x23;
    // Real seconds the main thread waits for the worker at least (longer when the
    // receive wait in the settings is longer).
    static constexpr double NTP_TIMEOUT = 2.0;
    // Game seconds between a failure and the next attempt.
    static constexpr int32_t RELOAD_WAIT_TIME_NO_CONNECTION = 3;
    static constexpr int32_t MAX_NTP_RETRIES = 3;

    NTPServerTimeManager();
    // Stops and joins the worker.
    ~NTPServerTimeManager();
    NTPServerTimeManager(const NTPServerTimeManager&) = delete;
    NTPServerTimeManager& operator=(const NTPServerTimeManager&) = delete;

    // Starts the first exchange (nothing when no server is set).
    void Initialise();
    void DoOnApplicationQuit();
    // Forgets network time, stops the current exchange and starts a new one.
    void Reset();
    // Unblocks and joins the worker and releases its socket; the waiting task ends.
    void Dispose();

    // The reply's time plus the real time elapsed since it was taken.
    // Meaningful only when IsTimeInitialized.
    static DateTime NTPDate();
    static bool IsTimeInitialized();
    // Failed attempts since the last accepted reply.
    static int32_t AttemptCount();
    // Three or more failed attempts, or no server set: readers should stop waiting
    // for network time.
    static bool HasExceededMaxRetries();

    static engine::Event<> OnRequestCompleted;
    static engine::Event<> OnNTPInitialised;

    // Read when an exchange begins.
    static void SetServer(std::string host, uint16_t port = NTP_SERVER_PORT);
    static void SetSettings(NTPServerSettings settings);
    static NTPServerSettings Settings();

    // Back to a fresh process: no network time, no attempts, no server, no subscribers.
    // No manager may be running.
    static void ResetForTests();

    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}  // namespace ZUDiru::Utils
