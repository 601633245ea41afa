/*
 * Defines the messages for the game's life cycle, its clock, achievements, leaderboards and
 * purchase effects. Many are bare types whose arrival is the whole message; the others carry a
 * small payload in public fields. The struct sits in the global namespace, so its members spell
 * out their base as Signals::Signal.
 */
#pragma once

#include <string>
#include <utility>

#include "framework/signals/Signal.h"
#include "framework/signals/SignalPayloads.h"

struct GameSignals {
    struct GameQuit : Signals::Signal {};

    struct GamePause : Signals::Signal {
        bool Pause = false;
        GamePause() = default;
        // Explicit, so a bare bool never turns into a signal unnoticed; GameFocus wraps a bool
        // too.
        explicit GamePause(bool pause) : Pause(pause) {}
    };

    struct GameFocus : Signals::Signal {
        bool Focus = false;
        GameFocus() = default;
        explicit GameFocus(bool focus) : Focus(focus) {}
    };

    struct StartGameSignal : Signals::Signal {};
    struct AgeUpdated : Signals::Signal {};

    // TimeService sends the same TimeData with every tick.
    struct TimeTick : Signals::Signal {
        ::TimeData* TimeData = nullptr;
        TimeTick() = default;
        // The leading :: is needed because inside this struct the plain name TimeData means the
        // field.
        explicit TimeTick(::TimeData* timeData) : TimeData(timeData) {}
    };

    struct SkipTimeRequest : Signals::Signal {
        // In whole seconds, stored as given with no range check.
        int SkipSecondsAmount = 0;
        SkipTimeRequest() = default;
        explicit SkipTimeRequest(int skipSecondsAmount) : SkipSecondsAmount(skipSecondsAmount) {}
    };

    struct PauseTimeRequest : Signals::Signal {};
    struct UnpauseTimeRequest : Signals::Signal {};
    struct SecondPassed : Signals::Signal {};
    struct GameInitialized : Signals::Signal {};

    // Progress 100 means unlocked.
    struct ReportAchievementProgress : Signals::Signal {
        std::string Id;
        // Counts up to 100, so half way is 50 and not 0.5. The value is not clamped here.
        float Progress = 0;
        ReportAchievementProgress() = default;
        ReportAchievementProgress(std::string id, float progress) : Id(std::move(id)), Progress(progress) {}
    };

    struct ResetAchievementsProgress : Signals::Signal {};

    struct ShowLeaderboard : Signals::Signal {
        std::string Id;
        ShowLeaderboard() = default;
        explicit ShowLeaderboard(std::string id) : Id(std::move(id)) {}
    };

    struct ApplyIapEffect : Signals::Signal {
        ::PurchaseProduct* PurchaseProduct = nullptr;
        ApplyIapEffect() = default;
        // Keeps the pointer without taking ownership, so the record must outlive the fire.
        explicit ApplyIapEffect(::PurchaseProduct* purchaseProduct) : PurchaseProduct(purchaseProduct) {}
    };

    struct PlayerProfileLoaded : Signals::Signal {};
};
