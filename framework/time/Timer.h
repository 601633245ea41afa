#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/singletons/TesselSingleton.h"
#include "framework/time/ITimerProfile.h"
#include "framework/time/TimerEvent.h"
#include "framework/time/TimerEventArgs.h"
#include "framework/time/TimerEventType.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// The real-time clock of the game model. Once started it raises a Tick about
// every 0.25 s of real time with the true elapsed time, a catch-up Tick for the
// time since the profile's shutdown stamp, and runs one-shot custom timers in
// Unix milliseconds that survive pauses and restarts under CUSTOM_TIMERS_DATA.
// Main thread only.
class Timer : public TesselSingleton<Timer> {
public:
    using Callback = TimerEvent::Callback;

    // One pending custom timer. Only the three times and the label are stored.
    class CustomTimeTimerData {
    public:
        int64_t StartTime = 0;
        int64_t FinishTime = 0;
        // The owner's label, also the key for RemoveSubscription.
        std::string Description;

        TimerEvent::Handle AddCallback(Callback callback);
        void RemoveCallback(TimerEvent::Handle handle);
        // What a callback throws is logged as a warning, so the pass goes on.
        void InvokeCallback(const TimerEventArgs& args);

        static void Describe(engine::reflect::TypeBuilder<CustomTimeTimerData>& type);

    private:
        std::unique_ptr<TimerEvent> callbacks;
    };

    static constexpr std::string_view CUSTOM_TIMERS_DATA = "CUSTOM_TIMERS_DATA";

    Timer();
    ~Timer() override;

    // Hears every event, before the listeners of its type.
    TimerEvent OnAnyTimerEvent;

    TimerEvent::Handle SubscribeForEvent(TimerEventType type, Callback callback);
    void UnSubscribeFromEvent(TimerEventType type, TimerEvent::Handle handle);

    // A one-shot timer that expires on the first tick after now + seconds.
    // A length that is not a finite number of milliseconds is refused.
    void InvokeByTimer(float seconds, std::string description, Callback callback);
    void InvokeByTimer(int seconds, Callback callback);
    // Removes the first pending timer with exactly this label, if any.
    void RemoveSubscription(std::string_view description);

    void InvokeCustomEvent(std::string description, int customDeltaTime = 0);
    // Raises GameStart now.
    void CallFirstStart();

    // Now in whole Unix milliseconds, from the engine clock.
    static int64_t GetTimestamp();

    // The profile's first-launch flag and shutdown stamp; it must outlive its
    // use here. Without one, starts raise no first-launch event and no catch-up.
    void SetProfile(ITimerProfile* profile) { this->profile = profile; }

    // Lets the next StartTimer (or StartPauseTimer) run its start steps again.
    void Init();
    // Session start, once the profile is in place.
    void StartTimer();
    // Resume after a pause; does nothing while running.
    void StartPauseTimer();
    // On pause: records the shutdown stamp and stores the custom timers.
    void StopTimer();

    bool IsRunning() const { return timerRunning; }
    std::size_t CustomTimerCount() const { return customTimers.size(); }

protected:
    void Update() override;
    // The singleton's destroy step, then the same steps as StopTimer.
    void OnDestroy() override;

private:
    void Raise(const TimerEventArgs& args);
    void Tick();
    void UpdateCustomTimers();
    void RestoreCustomTimers();
    void StoreCustomTimers();

    std::unordered_map<TimerEventType, TimerEvent> callbacksByType;
    // Shared so that a timer being fired stays alive when its callback removes it.
    std::vector<std::shared_ptr<CustomTimeTimerData>> customTimers;
    const float tickTime = 0.25f;
    ITimerProfile* profile = nullptr;
    // Real time since start-up at the last tick; double so long sessions keep
    // their precision.
    double lastTickTime = 0;
    float deltaTime = 0;
    bool timerRunning = false;
    bool canUpdate = false;
    // Set once this run has read the stored timers; until then a store must
    // keep what an earlier run left there.
    bool restoredOnce = false;
};
