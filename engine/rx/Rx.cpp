/*
 * Builds the frame-driven streams on FrameEvents: nothing is registered until somebody subscribes,
 * and each subscription gets its own handler, clock start and tick count. The handler and the
 * returned Subscription share one FrameSource, whose Stopped flag silences the handler at once
 * even when its removal has to wait for the main thread. The public functions only choose the due
 * time, period, clock or phase.
 */
#include "engine/rx/Rx.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"

namespace engine::rx {
namespace {

// Frame time is summed from float deltas; without slack a tick due at exactly
// 1.0 s can slip a frame.
constexpr double Slack = 1e-6;

double Now(TimeKind kind) {
    return kind == TimeKind::Scaled ? Time::TimeSinceStartup() : Time::RealtimeSinceStartup();
}

struct FrameSource {
    std::atomic<bool> Stopped{false};
    FrameEvents::Id Id = 0;
};

Subscription StopOnDispose(const std::shared_ptr<FrameSource>& source) {
    return Subscription([source] {
        // The exchange lets one caller through, so a timer that has already finished and removed
        // itself isn't removed again.
        if (source->Stopped.exchange(true))
            return;
        auto id = source->Id;
        // FrameEvents belongs to the main thread.
        if (MainThread::IsMainThread()) {
            FrameEvents::Remove(id);
        } else {
            // The handler may still be called before this runs; it checks Stopped first and sends
            // nothing.
            MainThread::Post([id] { FrameEvents::Remove(id); });
        }
    });
}

Observable<int64_t> FrameTimer(double dueSeconds, std::optional<double> periodSeconds, TimeKind kind) {
    return Observable<int64_t>([=](Observer<int64_t> observer) {
        auto source = std::make_shared<FrameSource>();
        auto target = std::make_shared<Observer<int64_t>>(std::move(observer));
        auto next = std::make_shared<double>(Now(kind) + std::max(0.0, dueSeconds));
        auto count = std::make_shared<int64_t>(0);
        source->Id = FrameEvents::Add(FramePhase::Update, [source, target, next, count, periodSeconds, kind] {
            double now = Now(kind);
            // Catches up on a long frame: with a period of 0.5, next at 1.0 and now at 2.1, it
            // sends ticks for 1.0, 1.5 and 2.0 and leaves next at 2.5. Stopped is read again for
            // each tick, so disposing from a callback ends the catch-up.
            while (!source->Stopped && now + Slack >= *next) {
                int64_t tick = (*count)++;
                if (!periodSeconds) {
                    // Stopped is set before the callbacks, so a Dispose made inside OnNext finds
                    // the work done.
                    source->Stopped = true;
                    FrameEvents::Remove(source->Id);
                    target->OnNext(tick);
                    target->OnCompleted();
                    return;
                }
                bool oncePerFrame = *periodSeconds <= 0;
                if (!oncePerFrame)
                    *next += *periodSeconds;
                target->OnNext(tick);
                // With no period next never moves, so the loop condition would stay true for ever;
                // leaving here gives one tick per frame.
                if (oncePerFrame)
                    break;
            }
        });
        return StopOnDispose(source);
    });
}

Observable<int64_t> FrameStream(FramePhase phase) {
    return Observable<int64_t>([phase](Observer<int64_t> observer) {
        auto source = std::make_shared<FrameSource>();
        auto target = std::make_shared<Observer<int64_t>>(std::move(observer));
        source->Id = FrameEvents::Add(phase, [source, target] {
            if (!source->Stopped)
                target->OnNext(Time::FrameCount());
        });
        return StopOnDispose(source);
    });
}

}  // namespace

Observable<int64_t> Interval(double periodSeconds, TimeKind kind) {
    return FrameTimer(periodSeconds, periodSeconds, kind);
}

Observable<int64_t> Timer(double dueSeconds, TimeKind kind) {
    return FrameTimer(dueSeconds, std::nullopt, kind);
}

Observable<int64_t> Timer(double dueSeconds, double periodSeconds, TimeKind kind) {
    return FrameTimer(dueSeconds, periodSeconds, kind);
}

Observable<int64_t> EveryUpdate() {
    return FrameStream(FramePhase::Update);
}
Observable<int64_t> EveryLateUpdate() {
    return FrameStream(FramePhase::LateUpdate);
}

}  // namespace engine::rx
