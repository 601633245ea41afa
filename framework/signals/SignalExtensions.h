#pragma once

#include "engine/di/SignalBus.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subscription.h"

struct SignalExtensions {
    // The bus's signals of TSignal as a stream of their Param. The stream does
    // not keep the bus alive; disposing a subscription unsubscribes it.
    template <typename TSignal, typename TParam>
        requires requires(const TSignal& signal) { TParam(signal.Param); }
    static engine::Observable<TParam> GetStream(engine::di::SignalBus& bus) {
        engine::di::SignalStream<TSignal> signals = bus.GetStream<TSignal>();
        return engine::Observable<TParam>([signals](engine::Observer<TParam> observer) {
            engine::di::SignalSubscription subscription =
                signals.Subscribe([observer](const TSignal& signal) { observer.OnNext(TParam(signal.Param)); });
            return engine::Subscription([subscription] { subscription.Unsubscribe(); });
        });
    }
};
