#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/di/SignalBus.h"
#include "engine/rx/Rx.h"

namespace engine::sdk {
class IHelpDesk;
}
namespace Helpers {
class ScreenshotRecorder;
}
namespace Services {
class UserReportingService;
}

namespace Handlers {

// The game's side of the help desk: opens the support screens with an
// anonymous identity tied to the device, polls for answers (the top bar's
// mark) and sends the log file and the last screenshot to support.
class ZendeskHandler {
public:
    static constexpr int TimerForGettingNewRequestsInSeconds = 10;
    // A sending the desk has not answered by then is given up, so later ones can go.
    static constexpr double SendTimeoutSeconds = 60;
    static constexpr double LoadCheckSeconds = 0.1;

    ZendeskHandler(engine::di::SignalBus& signalBus, Services::UserReportingService& userReportingService,
                   Helpers::ScreenshotRecorder& screenshotRecorder, engine::sdk::IHelpDesk& helpDesk);
    ~ZendeskHandler();
    ZendeskHandler(const ZendeskHandler&) = delete;
    ZendeskHandler& operator=(const ZendeskHandler&) = delete;

    void Dispose();

    void ZendeskInit();
    void OnShowSupport();
    void SendLog();
    void CheckForNewRequest();

    engine::Observable<bool> GetNewUpdatesNotificationAsObservable() const { return _recievedNewUpdates.AsObservable(); }
    bool Loaded() const { return loaded; }
    bool LogCanBeSent() const { return _logCanBeSent; }

private:
    void InitiateZendeskSupport();
    void SendingFinished(uint64_t sending, bool refresh);

    Services::UserReportingService& _userReportingService;
    engine::ReactiveProperty<bool> _recievedNewUpdates{false};
    engine::sdk::IHelpDesk& helpDesk;
    bool loaded = false;
    bool supportStored = false;
    bool loadStarted = false;
    Helpers::ScreenshotRecorder& _screenshotRecorder;
    engine::di::SignalBus& _signalBus;
    bool _logCanBeSent = true;
    uint64_t sending = 0;

    std::vector<engine::di::ScopedSignalSubscription> signals;
    engine::Subscription poll;
    engine::Subscription loadWait;
    engine::Subscription sendTimeout;
};

}  // namespace Handlers
