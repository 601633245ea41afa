/*
 * Keeps frame time and wall time, and lets the game swap the clock it reads. BeginFrame works out
 * the seconds passed and hands them to AdvanceFrame, which sets the deltas, scaled time and frame
 * count. While no clock is installed, Time falls back to one shared RealClock.
 */
#include "engine/core/Clock.h"

#include <cmath>
#include <ctime>

namespace engine {

DateTime Clock::Now() const {
    return DateTime::FromUnixMilliseconds(UtcNowMilliseconds() + LocalOffsetSeconds() * 1000, DateTimeKind::Local);
}

void Clock::AdvanceFrame(double unscaledSeconds) {
    // Written as a negated test so that NaN, as well as a negative step, counts as zero.
    if (!(unscaledSeconds >= 0)) unscaledSeconds = 0;
    realtime_ += unscaledSeconds;
    unscaledDelta_ = static_cast<float>(realtime_ - lastFrameRealtime_);
    lastFrameRealtime_ = realtime_;
    delta_ = unscaledDelta_ * timeScale_;
    scaledTime_ += delta_;
    ++frameCount_;
}

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

int64_t RealClock::UtcNowMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t RealClock::LocalOffsetSeconds() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

void RealClock::BeginFrame() {
    double steady = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    double delta = steady - lastSteady_;
    lastSteady_ = steady;
    AdvanceFrame(delta > MaxDelta ? MaxDelta : delta);
}

ManualClock::ManualClock(int64_t utcStartMilliseconds) : utcMs_(utcStartMilliseconds) {}

void ManualClock::MoveWallClock(double seconds) {
    // The part below a millisecond is carried over, so short steps don't lose time: with 1/60 s
    // frames the first moves 16 ms and keeps about 0.67, the next moves 17.
    double ms = seconds * 1000.0 + utcFraction_;
    double whole = std::floor(ms);
    utcFraction_ = ms - whole;
    utcMs_ += static_cast<int64_t>(whole);
}

void ManualClock::Advance(double seconds) {
    if (!(seconds > 0)) return;
    AdvanceRealtime(seconds);
    pending_ += seconds;
    MoveWallClock(seconds);
}

void ManualClock::BeginFrame() {
    // Time queued by Advance already moved realtime; the frame delta covers it too.
    double queued = pending_;
    pending_ = 0;
    MoveWallClock(frameStep_);
    // Takes the queued seconds back out of realtime before AdvanceFrame adds them again. Without
    // this, Advance(1) would give a delta of about 2.02 s instead of 1.02.
    AdvanceRealtime(-queued);
    AdvanceFrame(queued + frameStep_);
}

namespace {
Clock*& currentClock() {
    static Clock* clock = nullptr;
    return clock;
}
RealClock& realClock() {
    static RealClock clock;
    return clock;
}
}  // namespace

Clock& Time::Current() {
    Clock* c = currentClock();
    return c ? *c : realClock();
}

void Time::SetCurrent(Clock* clock) { currentClock() = clock; }

}  // namespace engine
