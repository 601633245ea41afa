#pragma once

#include <chrono>
#include <cstdint>

#include "engine/core/DateTime.h"

namespace engine {

// The one source of time. Game and engine code read time only through a Clock
// (usually Time::Current()), so every behaviour can be replayed by a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;

    // Unscaled seconds since the clock started.
    double RealtimeSinceStartup() const { return realtime_; }
    // Scaled seconds since the clock started, advanced once per frame.
    double TimeSinceStartup() const { return scaledTime_; }
    float DeltaTime() const { return delta_; }
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int64_t FrameCount() const { return frameCount_; }

    virtual int64_t UtcNowMilliseconds() const = 0;
    DateTime UtcNow() const { return DateTime::FromUnixMilliseconds(UtcNowMilliseconds(), DateTimeKind::Utc); }
    // Local wall time, using the clock's offset from UTC.
    DateTime Now() const;
    virtual int64_t LocalOffsetSeconds() const = 0;

    // Called by the frame loop at the start of each frame.
    virtual void BeginFrame() = 0;

protected:
    void AdvanceFrame(double unscaledSeconds);
    // Moves realtime on without starting a frame (a manual clock between frames).
    void AdvanceRealtime(double unscaledSeconds) { realtime_ += unscaledSeconds; }

private:
    double realtime_ = 0;
    double scaledTime_ = 0;
    double lastFrameRealtime_ = 0;
    float delta_ = 0;
    float unscaledDelta_ = 0;
    float timeScale_ = 1;
    int64_t frameCount_ = 0;
};

// Wall time and a steady clock for frame deltas. Deltas above MaxDelta are cut,
// as a mobile engine does after a long stall.
class RealClock final : public Clock {
public:
    static constexpr double MaxDelta = 1.0 / 3.0;
    RealClock();
    int64_t UtcNowMilliseconds() const override;
    int64_t LocalOffsetSeconds() const override;
    void BeginFrame() override;

private:
    std::chrono::steady_clock::time_point start_;
    double lastSteady_ = 0;
};

// A clock that moves only when told. Each BeginFrame advances by the frame step
// (default 1/60 s) plus anything queued with Advance.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t utcStartMilliseconds = 1'767'225'600'000LL /* 2026-01-01 */);

    void SetFrameStep(double seconds) { frameStep_ = seconds; }
    double FrameStep() const { return frameStep_; }
    // Moves real and wall time on now; the next frame's delta includes it.
    void Advance(double seconds);
    void SetUtcNowMilliseconds(int64_t ms) { utcMs_ = ms; utcFraction_ = 0; }
    void SetLocalOffsetSeconds(int64_t offset) { localOffset_ = offset; }

    int64_t UtcNowMilliseconds() const override { return utcMs_; }
    int64_t LocalOffsetSeconds() const override { return localOffset_; }
    void BeginFrame() override;

private:
    void MoveWallClock(double seconds);
    double frameStep_ = 1.0 / 60.0;
    double pending_ = 0;
    int64_t utcMs_;
    double utcFraction_ = 0;
    int64_t localOffset_ = 0;
};

// The clock the running game uses. Tests install a ManualClock.
class Time {
public:
    static Clock& Current();
    // The clock must outlive its use; pass nullptr to return to the real clock.
    static void SetCurrent(Clock* clock);

    static float DeltaTime() { return Current().DeltaTime(); }
    static float UnscaledDeltaTime() { return Current().UnscaledDeltaTime(); }
    static double TimeSinceStartup() { return Current().TimeSinceStartup(); }
    static double RealtimeSinceStartup() { return Current().RealtimeSinceStartup(); }
    static int64_t FrameCount() { return Current().FrameCount(); }
    static int64_t UtcNowMilliseconds() { return Current().UtcNowMilliseconds(); }
};

}  // namespace engine
