#pragma once

#include <cstdint>
#include <mutex>

namespace engine {

// Monotonic seconds for realtimeSinceStartup.
class IClock {
public:
    virtual ~IClock() = default;
    virtual double NowSeconds() const = 0;
    // Engine::Step calls this at the start of each frame with the frame's dt.
    virtual void OnFrameStep(double dt) { (void)dt; }
};

// The device's wall clock.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    virtual int64_t EpochMilliseconds() const = 0;
    virtual int32_t UtcOffsetMinutes() const = 0;
    virtual void OnFrameStep(double dt) { (void)dt; }
};

class SystemClock final : public IClock {
public:
    double NowSeconds() const override;
};

class SystemWallClock final : public IWallClock {
public:
    int64_t EpochMilliseconds() const override;
    int32_t UtcOffsetMinutes() const override;
};

// A clock moved only by hand, or (auto-advance, the default) by each
// Engine::Step by exactly its dt. Serves as both clocks: the wall clock moves
// with the monotonic one. Thread safe.
class ManualClock final : public IClock, public IWallClock {
public:
    // 2024-01-01T00:00:00Z
    static constexpr int64_t kDefaultEpochMilliseconds = 1704067200000;

    explicit ManualClock(double startSeconds = 0.0, int64_t epochMilliseconds = kDefaultEpochMilliseconds);

    double NowSeconds() const override;
    int64_t EpochMilliseconds() const override;
    int32_t UtcOffsetMinutes() const override;
    void OnFrameStep(double dt) override;

    void Advance(double seconds);
    void SetNowSeconds(double seconds);
    // Moves only the wall clock (a device clock change).
    void SetEpochMilliseconds(int64_t epochMilliseconds);
    void SetUtcOffsetMinutes(int32_t minutes);
    void SetAutoAdvance(bool autoAdvance);
    bool autoAdvance() const;

private:
    mutable std::mutex m_mutex;
    double m_seconds;
    double m_wallSeconds;  // seconds since the epoch base
    int64_t m_epochBase;
    int32_t m_utcOffset = 0;
    bool m_auto = true;
};

}  // namespace engine
