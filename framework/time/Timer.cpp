/*
 * Runs a real-time clock that raises events to general listeners and then to those of the event's
 * type, and checks one-shot custom timers after each tick. A start first reports the time since
 * the stored shutdown stamp, then restores saved timers, and only then lets Update tick. StopTimer
 * writes the stamp and saves the timers again. Custom timers hold absolute finish times, so they
 * also run out while the clock is stopped. The profile has to be set before the start for the
 * shutdown time to count.
 */
#include "framework/time/Timer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/json/JsonSerializer.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

using TimerList = std::vector<std::shared_ptr<Timer::CustomTimeTimerData>>;

// Longer than any game timer, and far from overflowing a Unix millisecond stamp.
constexpr float MaxTimerMilliseconds = 1e15f;

// Callbacks are left out of the comparison because they are not stored, so a copy read back from
// storage equals its live original.
bool SameTimer(const Timer::CustomTimeTimerData& a, const Timer::CustomTimeTimerData& b) {
    return a.StartTime == b.StartTime && a.FinishTime == b.FinishTime && a.Description == b.Description;
}

// Appends the entries of source that no entry of target already stands for.
// Each target entry answers for one source entry, so two genuine timers with
// the same label and times both survive.
void AppendMissing(TimerList& target, const TimerList& source) {
    std::vector<bool> matched(target.size(), false);
    // Only the original entries can be matched. Entries appended below have no slot in matched,
    // and comparing against them would merge equal timers within source. With target {A} and
    // source {A, A}, the first A is matched and the second is appended.
    const std::size_t before = target.size();
    for (const auto& candidate : source) {
        if (!candidate) continue;
        bool found = false;
        for (std::size_t i = 0; i < before; ++i) {
            if (!matched[i] && SameTimer(*target[i], *candidate)) {
                matched[i] = true;
                found = true;
                break;
            }
        }
        if (!found) target.push_back(candidate);
    }
}

std::string Key() { return std::string(Timer::CUSTOM_TIMERS_DATA); }

// The stored list, or nothing (with a warning) when the text does not read.
std::optional<TimerList> ReadStored(const std::string& text) {
    TimerList stored;
    engine::json::JsonResult read = engine::json::JsonSerializer::ReadWithTypeDefaults(text, stored);
    if (!read) {
        engine::Debug::LogWarning("[Timer] dropped unreadable " + Key() + " (" + read.Message + "): " +
                                  text.substr(0, 200));
        return std::nullopt;
    }
    // Null entries must go here, since AppendMissing and the timer loops dereference what they
    // find in the target list.
    std::erase(stored, nullptr);
    return stored;
}

}  // namespace

TimerEvent::Handle Timer::CustomTimeTimerData::AddCallback(Callback callback) {
    if (!callback) return TimerEvent::NoHandle;
    // Made with the first callback, so a timer restored from storage has no event object and
    // InvokeCallback returns at once.
    if (!callbacks) callbacks = std::make_unique<TimerEvent>();
    return callbacks->Add(std::move(callback));
}

void Timer::CustomTimeTimerData::RemoveCallback(TimerEvent::Handle handle) {
    if (callbacks) callbacks->Remove(handle);
}

void Timer::CustomTimeTimerData::InvokeCallback(const TimerEventArgs& args) {
    if (!callbacks) return;
    try {
        callbacks->Invoke(args);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("Error when invoing timer callback tick: ") + e.what());
    } catch (...) {
        engine::Debug::LogWarning("Error when invoing timer callback tick: unknown exception");
    }
}

void Timer::CustomTimeTimerData::Describe(engine::reflect::TypeBuilder<CustomTimeTimerData>& type) {
    type.Field("StartTime", &CustomTimeTimerData::StartTime)
        .Field("FinishTime", &CustomTimeTimerData::FinishTime)
        .Field("Description", &CustomTimeTimerData::Description);
}

Timer::Timer() = default;
Timer::~Timer() = default;

TimerEvent::Handle Timer::SubscribeForEvent(TimerEventType type, Callback callback) {
    return callbacksByType[type].Add(std::move(callback));
}

void Timer::UnSubscribeFromEvent(TimerEventType type, TimerEvent::Handle handle) {
    auto it = callbacksByType.find(type);
    if (it != callbacksByType.end()) it->second.Remove(handle);
}

void Timer::InvokeByTimer(float seconds, std::string description, Callback callback) {
    // Computed in float and truncated toward zero, as the stored stamps always were.
    const float milliseconds = seconds * 1000.0f;
    // The finite check comes first because a NaN would pass the size comparison. Both guard the
    // conversion to int64_t below, which is undefined for values out of range.
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > MaxTimerMilliseconds) {
        engine::Debug::LogWarning("[Timer] refused custom timer \"" + description + "\": its length is not a usable number of seconds");
        return;
    }
    auto timer = std::make_shared<CustomTimeTimerData>();
    timer->StartTime = GetTimestamp();
    // A length of 2.5 becomes 2500 ms, so a start at 10000 gives a finish at 12500. Zero and
    // negative lengths are accepted and expire at an early check.
    timer->FinishTime = timer->StartTime + static_cast<int64_t>(milliseconds);
    timer->Description = std::move(description);
    timer->AddCallback(std::move(callback));
    customTimers.push_back(std::move(timer));
}

void Timer::InvokeByTimer(int seconds, Callback callback) {
    InvokeByTimer(static_cast<float>(seconds), std::string(), std::move(callback));
}

void Timer::RemoveSubscription(std::string_view description) {
    auto it = std::find_if(customTimers.begin(), customTimers.end(),
                           [&](const auto& timer) { return timer->Description == description; });
    if (it != customTimers.end()) customTimers.erase(it);
}

void Timer::InvokeCustomEvent(std::string description, int customDeltaTime) {
    Raise(TimerEventArgs(GetTimestamp(), static_cast<float>(customDeltaTime), TimerEventType::Custom,
                         std::move(description)));
}

void Timer::CallFirstStart() { Raise(TimerEventArgs(GetTimestamp(), 0, TimerEventType::GameStart)); }

int64_t Timer::GetTimestamp() { return engine::Time::UtcNowMilliseconds(); }

void Timer::Init() { timerRunning = false; }

void Timer::StartTimer() {
    engine::Debug::Log("StartTimer.");
    if (profile && !profile->GetFirstLaunchPrefs()) {
        // Set before the event goes out, so a listener that calls StartTimer again does not raise
        // the first launch twice.
        profile->SetFirstLaunchPrefs(true);
        engine::Debug::Log("CreateFirstLaunchArgs");
        Raise(TimerEventArgs(GetTimestamp(), 0, TimerEventType::FirstLaunch));
    }
    StartPauseTimer();
}

void Timer::StartPauseTimer() {
    // Without this guard a second resume would raise GameStart again and move lastTickTime, losing
    // the time since the last tick.
    if (timerRunning) return;
    deltaTime = 0;
    // Restarted here so that the first regular tick does not include the paused time, which the
    // shutdown stamp covers.
    lastTickTime = engine::Time::RealtimeSinceStartup();
    Raise(TimerEventArgs(GetTimestamp(), 0, TimerEventType::GameStart));

    const int64_t shutdown = profile ? profile->GetShutdownTimeStamp() : 0;
    if (shutdown != 0) {
        const int64_t now = GetTimestamp();
        // A stamp 90000 ms old gives a catch-up delta of 90 seconds.
        deltaTime = static_cast<float>(now - shutdown) / 1000.0f;
        if (deltaTime < 0) {
            // The device clock went back: offline time cannot be negative.
            engine::Debug::LogWarning("[Timer] the clock is " + std::to_string(shutdown - now) +
                                      " ms behind the stored shutdown time; no offline time is granted");
            deltaTime = 0;
        }
        Raise(TimerEventArgs(now, deltaTime, TimerEventType::Tick));
        // Cleared so that the same absence is not granted again at the next start. The profile
        // cannot be null here, because a nonzero stamp came from it.
        profile->SetShutdownTimeStamp(0);
    }

    // Restored timers that have already expired fire inside this call, while IsRunning() is still
    // false.
    RestoreCustomTimers();
    timerRunning = true;
    canUpdate = true;
}

void Timer::StopTimer() {
    canUpdate = false;
    if (profile) profile->SetShutdownTimeStamp(GetTimestamp());
    StoreCustomTimers();
    timerRunning = false;
}

void Timer::Update() {
    if (!canUpdate) return;
    // The real elapsed time is reported, not the nominal step. With frames every 0.1 s, the first
    // tick comes at 0.3 s and carries 0.3.
    if (lastTickTime + tickTime < engine::Time::RealtimeSinceStartup()) {
        Tick();
        UpdateCustomTimers();
    }
}

void Timer::OnDestroy() {
    TesselSingleton<Timer>::OnDestroy();
    StopTimer();
}

void Timer::Raise(const TimerEventArgs& args) {
    OnAnyTimerEvent.Invoke(args);
    // Looked up after the general listeners have run, so a type that one of them has just
    // subscribed to is found for this same event.
    auto it = callbacksByType.find(args.EventType);
    if (it != callbacksByType.end()) it->second.Invoke(args);
}

void Timer::Tick() {
    // The delta has to be taken before lastTickTime moves on.
    deltaTime = static_cast<float>(engine::Time::RealtimeSinceStartup() - lastTickTime);
    lastTickTime = engine::Time::RealtimeSinceStartup();
    Raise(TimerEventArgs(GetTimestamp(), deltaTime, TimerEventType::Tick));
}

void Timer::UpdateCustomTimers() {
    if (customTimers.empty()) return;
    // One stamp serves the whole pass, so its timers are judged against the same moment.
    const int64_t now = GetTimestamp();
    // Allocated only when something expired.
    std::vector<std::pair<std::shared_ptr<CustomTimeTimerData>, TimerEventArgs>> expired;
    for (const auto& timer : customTimers) {
        // The comparison is strict: a timer whose finish equals now waits for the next check.
        if (timer->FinishTime < now) {
            // The event carries the timer's full length, not how late it is: 10000 to 12500 gives
            // 2.5. Expired timers are collected first because callbacks may change customTimers,
            // which would break a loop running over it.
            expired.emplace_back(timer, TimerEventArgs(now, static_cast<float>(timer->FinishTime - timer->StartTime) / 1000.0f,
                                                       TimerEventType::CustomTimer, timer->Description));
        }
    }
    if (expired.empty()) return;
    for (auto& [timer, args] : expired) {
        timer->InvokeCallback(args);
        // A callback may have removed it already, or added timers behind it.
        auto it = std::find(customTimers.begin(), customTimers.end(), timer);
        if (it != customTimers.end()) customTimers.erase(it);
    }
    // Listeners get one CustomTimer event per pass, however many timers expired. If three did,
    // each runs its own callbacks, but the event describes the last of them in list order.
    Raise(expired.back().second);
}

void Timer::RestoreCustomTimers() {
    // Set before the early returns, so finding nothing stored also counts as having read.
    restoredOnce = true;
    const std::string key = Key();
    if (!engine::PlayerPrefs::HasKey(key)) return;
    const std::string text = engine::PlayerPrefs::GetString(key);
    // Deleted before parsing, so unreadable text is not met again at the next start. From here
    // until the next store the timers exist only in memory.
    engine::PlayerPrefs::DeleteKey(key);
    std::optional<TimerList> stored = ReadStored(text);
    if (!stored) return;
    // A resume within one run finds its own stored copies of the live timers:
    // only what is not live already comes back (without callbacks).
    AppendMissing(customTimers, *stored);
    // Checked at once, so timers that ran out while the clock was stopped do not wait for the
    // first tick.
    UpdateCustomTimers();
}

void Timer::StoreCustomTimers() {
    const std::string key = Key();
    TimerList toStore;
    if (!restoredOnce && engine::PlayerPrefs::HasKey(key)) {
        // Stopped before this run read the timers of the last one: keep them.
        if (std::optional<TimerList> earlier = ReadStored(engine::PlayerPrefs::GetString(key))) toStore = std::move(*earlier);
    }
    // Earlier timers come first and live ones are added unless already there: {A} stored and {A,
    // B} live gives {A, B}.
    AppendMissing(toStore, customTimers);
    std::string text;
    engine::json::JsonResult written = engine::json::JsonSerializer::Write(toStore, text);
    // A failed write leaves whatever is stored under the key unchanged.
    if (!written) {
        engine::Debug::LogError("[Timer] could not store the custom timers: " + written.Message);
        return;
    }
    engine::PlayerPrefs::SetString(key, text);
}
