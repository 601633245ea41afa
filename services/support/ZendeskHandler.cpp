/*
 * Connects game signals to the help desk: the start signal loads it, a support request opens its
 * screens, and a log request sends the log file and a screenshot. The loaded flag gates the last
 * two when they arrive as signals. Each sending takes a new number, and only the newest one's
 * answer or time-out may allow the next. A separate interval asks for updates and publishes them
 * through an observable flag.
 */
#include "services/support/ZendeskHandler.h"

#include "engine/core/Debug.h"
#include "engine/sdk/IHelpDesk.h"
#include "framework/helpers/ScreenshotRecorder.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/ViewSignals.h"
#include "persistence/network/ServerApi.h"
#include "services/support/UserReportingService.h"

namespace Handlers {

namespace {

void Log(const std::string& text) { engine::Debug::Log("[ZendeskHandler] " + text); }

}  // namespace

ZendeskHandler::ZendeskHandler(engine::di::SignalBus& signalBus, Services::UserReportingService& userReportingService,
                               Helpers::ScreenshotRecorder& screenshotRecorder, engine::sdk::IHelpDesk& helpDesk)
    : _userReportingService(userReportingService),
      helpDesk(helpDesk),
      _screenshotRecorder(screenshotRecorder),
      _signalBus(signalBus) {
    signals.emplace_back(signalBus.Subscribe<Signals::ViewSignals::OpenZendeskSupportRequest>([this] { OnShowSupport(); }));
    signals.emplace_back(signalBus.Subscribe<GameSignals::StartGameSignal>([this] { ZendeskInit(); }));
    // SendLog itself checks none of these conditions, so a direct caller has to check them first.
    signals.emplace_back(signalBus.Subscribe<Signals::ViewSignals::SendLogRequest>([this] {
        if (loaded && _logCanBeSent && !this->helpDesk.LoadingStarted()) SendLog();
    }));
    // The interval starts with the handler, before the desk is loaded; CheckForNewRequest ignores
    // the early ticks.
    poll = engine::rx::Interval(TimerForGettingNewRequestsInSeconds, engine::rx::TimeKind::Unscaled).Subscribe([this](int64_t) { CheckForNewRequest(); });
}

ZendeskHandler::~ZendeskHandler() { Dispose(); }

void ZendeskHandler::Dispose() {
    // The signal and timer callbacks capture this, so they are dropped before the members they
    // use.
    signals.clear();
    poll.Dispose();
    loadWait.Dispose();
    sendTimeout.Dispose();
}

void ZendeskHandler::ZendeskInit() {
    // Loaded once for the life of the process.
    if (loadStarted) return;
    loadStarted = true;
    helpDesk.Load();
    // Ready means that loading has settled, not that it succeeded: a failed status also ends the
    // wait.
    auto ready = [this] {
        const auto status = helpDesk.Status();
        return status != engine::sdk::HelpDeskStatus::NotInitialised &&
               status != engine::sdk::HelpDeskStatus::InProgress;
    };
    if (ready()) {
        loaded = true;
        InitiateZendeskSupport();
        return;
    }
    loadWait = engine::rx::Interval(LoadCheckSeconds, engine::rx::TimeKind::Unscaled).Subscribe([this, ready](int64_t) {
        if (!ready()) return;
        // Stopping the interval first keeps the steps below from running on another tick.
        loadWait.Dispose();
        loaded = true;
        InitiateZendeskSupport();
    });
}

void ZendeskHandler::InitiateZendeskSupport() {
    // Taken whether the desk came up or failed; the poll only runs against one that came up.
    if (!supportStored) supportStored = true;
}

void ZendeskHandler::OnShowSupport() {
    // A request made before loading has settled is dropped, not queued.
    if (!loaded) return;
    // The identity is set before the screens open, so they start under this device's id.
    helpDesk.SetAnonymousIdentity("", Network::ServerApi::DeviceId());
    helpDesk.ShowSupport({});
    _recievedNewUpdates.SetValue(false);
}

void ZendeskHandler::SendLog() {
    Log("sending log");
    // The flag and the number are set before the desk is called, because an answer given within
    // the call would otherwise be overwritten and leave sending blocked.
    _logCanBeSent = false;
    const uint64_t thisSending = ++sending;
    const std::optional<std::string> id = helpDesk.CurrentRequestId();
    std::vector<std::string> attachments;
    const std::string logPath = _userReportingService.GetLogFilePath();
    // An empty path means the file could not be written; the message then goes out without it.
    if (!logPath.empty()) attachments.push_back(logPath);
    if (!_screenshotRecorder.GetScreenshotName().empty()) attachments.push_back(_screenshotRecorder.GetScreenshotName());

    sendTimeout.Dispose();
    sendTimeout = engine::rx::Timer(SendTimeoutSeconds, engine::rx::TimeKind::Unscaled).Subscribe([this, thisSending](int64_t) {
        // Does nothing if a newer sending has begun or this one has already been answered.
        if (thisSending != sending || _logCanBeSent) return;
        engine::Debug::LogError("[ZendeskHandler] sending log failed: support did not answer within " +
                                std::to_string(static_cast<int>(SendTimeoutSeconds)) + " s");
        _logCanBeSent = true;
    });

    // An open request gets the log as a comment; otherwise a new request is created.
    if (id) {
        helpDesk.AddComment(*id, "Sent progress", attachments,
                            [this, thisSending](bool success, const std::string& error) {
                                if (success) Log("added new comment");
                                else engine::Debug::LogError("[ZendeskHandler] adding a comment failed: " + error);
                                // Called on failure too, so a refused comment does not block later
                                // sendings.
                                SendingFinished(thisSending, true);
                            });
        return;
    }
    helpDesk.CreateRequest("Sent new request with progress", attachments,
                           [this, thisSending](bool success, const std::string& error) {
                               if (success) Log("added new comment");
                               else engine::Debug::LogError("[ZendeskHandler] creating a request failed: " + error);
                               SendingFinished(thisSending, true);
                           });
}

// If sending 1 times out and sending 2 has begun, a late answer to 1 still refreshes the page but
// leaves the time-out and flag of 2 alone.
void ZendeskHandler::SendingFinished(uint64_t finished, bool refresh) {
    if (refresh) helpDesk.RefreshCurrentPage();
    // An answer after the time-out belongs to a sending already given up.
    if (finished != sending) return;
    sendTimeout.Dispose();
    _logCanBeSent = true;
}

void ZendeskHandler::CheckForNewRequest() {
    if (!supportStored || helpDesk.Status() != engine::sdk::HelpDeskStatus::Initialised) return;
    // The list itself is not used; its arrival only starts the question about updates.
    helpDesk.GetAllRequests([this](std::vector<std::string>) {
        helpDesk.GetUpdatesForRequests([this](std::optional<bool> hasUpdates) {
            // No value means no answer, and the mark keeps its last state.
            if (hasUpdates) _recievedNewUpdates.SetValue(*hasUpdates);
        });
    });
}

}  // namespace Handlers
