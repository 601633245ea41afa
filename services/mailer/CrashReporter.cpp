/*
 * Builds and mails bug reports, and passes caught exceptions from the engine log to the report
 * context. SendManualLog captures the screen, SendEmail prepares the mail and opens its popup, and
 * the player's comment starts the send on a worker. The prepared mail is held between these steps,
 * and a flag allows one send at a time. Construct supplies the settings, the screen capture and
 * the context.
 */
#include "services/mailer/CrashReporter.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Threads.h"
#include "engine/sdk/DeviceInfo.h"
#include "framework/helpers/ScreenshotRecorder.h"
#include "services/mailer/BugReportMailSettings.h"
#include "ui/popups/BugReportPopups.h"
#include "ui/popups/PopupsController.h"

namespace Mail {

namespace {

// How the engine reports an exception it caught in a callback.
bool IsExceptionLine(engine::LogLevel level, const std::string& line) {
    // An error line such as "Update threw: bad index" matches; the same text logged as a warning
    // does not.
    return level == engine::LogLevel::Error && line.find(" threw: ") != std::string::npos;
}

}  // namespace

// The context is written into the cell shared with the log listener, so a listener registered
// earlier by OnEnable finds it too.
void CrashReporter::Construct(Config::BugReportMailSettings& mailSettings, Helpers::IScreenCapture& screenCapture,
                              IBugReportContext& reportContext) {
    settings = &mailSettings;
    capture = &screenCapture;
    *context = &reportContext;
}

std::string CrashReporter::ScreenshotPath() {
    // ScreenshotFile brings its own leading slash. The name is fixed, so each capture overwrites
    // the one before.
    return engine::Application::PersistentDataPath().string() + ScreenshotFile;
}

void CrashReporter::OnEnable() {
    _sendMail.reset();
    // An index of zero or more means a listener is registered; a second one would log each
    // exception twice.
    if (logListener >= 0) return;
    // The listener touches nothing of the component: it may run on any thread, even while the component goes.
    logListener = engine::Debug::AddListener([target = context](engine::LogLevel level, const std::string& line) {
        if (!IsExceptionLine(level, line)) return;
        if (IBugReportContext* log = *target) log->AddInnerApplicationLog(line, "", "Exception", true);
    });
}

void CrashReporter::OnDisable() {
    if (logListener >= 0) engine::Debug::RemoveListener(logListener);
    // Back to -1, so that the next OnEnable registers again.
    logListener = -1;
}

void CrashReporter::HandleException(const std::string& condition, const std::string& stackTrace,
                                    const std::string& logType) {
    if (logType != "Exception") return;
    if (IBugReportContext* log = *context) log->AddInnerApplicationLog(condition, stackTrace, logType, true);
}

void CrashReporter::SendManualLog() { StartCoroutine(TestScreenShot()); }

bool CrashReporter::WriteScreenshot() {
    if (!capture) return false;
    const int width = capture->ScreenWidth();
    const int height = capture->ScreenHeight();
    std::vector<uint8_t> pixels;
    if (width <= 0 || height <= 0 || !capture->CaptureRgb(width, height, pixels)) return false;
    const std::vector<uint8_t> jpg = capture->EncodeJpg(pixels, width, height);
    if (jpg.empty()) return false;
    std::error_code error;
    // The error is not examined: if the folder is missing, the file does not open and the stream's
    // state below gives false.
    std::filesystem::create_directories(engine::Application::PersistentDataPath(), error);
    std::ofstream file(ScreenshotPath(), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(jpg.data()), static_cast<std::streamsize>(jpg.size()));
    return static_cast<bool>(file);
}

engine::Routine CrashReporter::TestScreenShot() {
    // The capture waits for the end of the frame, and the mail popup opens only afterwards, so it
    // is not in the picture.
    co_await engine::EndOfFrame();
    if (!WriteScreenshot()) engine::Debug::LogWarning("[CrashReporter] the screen could not be captured");
    SendEmail();
}

// The body ends with the "Bug Report:" heading because AddPlayerCommentLogic appends the player's
// text directly to it; new lines belong above that heading. Without settings the mail has no
// sender or recipient.
MailMessage CrashReporter::CreateMail() const {
    MailMessage mail;
    if (settings) {
        mail.From = settings->SenderAddress;
        mail.To.push_back(settings->ReportAddress);
    }
    mail.Subject = Subject;
    IBugReportContext* profile = *context;
    mail.Body = "User ID       " + (profile ? profile->LocalUserID() : std::string()) + "\n";
    mail.Body += "Device Model      " + engine::sdk::DeviceInfo::DeviceModel() + "\n";
    mail.Body += "OS Version        " + engine::sdk::DeviceInfo::OperatingSystem() + "\n";
    mail.Body += "Thank you for your bug report. Please describe your issue in as much detail as possible and attach "
                 "any necessary screenshots.  \n";
    mail.Body += "Bug Report:\n";
    return mail;
}

void CrashReporter::SendEmail() {
    _sendMail = CreateMail();
    PopupsController* popups = PopupsController::Instance();
    auto* popup = popups ? dynamic_cast<SendEmailPopup*>(popups->Show(PopupsController::Type::SendEmailPopup)) : nullptr;
    if (!popup) return;
    // The popup can outlive this component, so the callback tests the handle before it touches
    // this.
    const engine::Handle<CrashReporter> self(this);
    popup->Setup(_sendMail->Subject, _sendMail->Body, _sendMail->To.empty() ? std::string() : _sendMail->To.front(),
                 [self, this](const std::string& comment) {
                     if (self) AddPlayerComment(comment);
                 });
}

void CrashReporter::AddPlayerComment(const std::string& comment) { StartCoroutine(AddPlayerCommentLogic(comment)); }

void CrashReporter::AttachFileToMail(MailMessage& mail) const { mail.Attachments.push_back({ScreenshotPath()}); }

// Copies the settings into a value of its own, so the worker does not read the settings object.
// The sender address is also the login name.
SmtpConnection CrashReporter::Connection() const {
    SmtpConnection connection;
    if (!settings) return connection;
    connection.Host = settings->Host;
    connection.Port = settings->Port;
    connection.UserName = settings->SenderAddress;
    connection.Password = settings->Password();
    connection.CaFile = settings->CaFile;
    connection.TimeoutSeconds = settings->TimeoutSeconds;
    return connection;
}

// The comment is taken by value because the coroutine may still need it after the caller's string
// is gone. Without a prepared mail, or while a send is running, the comment is dropped.
engine::Routine CrashReporter::AddPlayerCommentLogic(std::string comment) {
    if (!_sendMail || sending) co_return;
    sending = true;
    PopupsController* popups = PopupsController::Instance();
    if (!popups) {
        // Left set, the flag would block every later send.
        sending = false;
        co_return;
    }
    auto* progress = dynamic_cast<MailSendProgressPopup*>(popups->Show(PopupsController::Type::MailSendProgressPopup));
    auto* result = dynamic_cast<BugReportResultPopup*>(popups->Show(PopupsController::Type::BugReportResultPopup));
    // Either popup may be closed during the wait, so both are fetched again through their handles
    // afterwards.
    const engine::Handle<MailSendProgressPopup> progressHandle(progress);
    const engine::Handle<BugReportResultPopup> resultHandle(result);
    if (result) result->ShowMessageText("Sending");
    _sendMail->Body += comment;
    AttachFileToMail(*_sendMail);

    // The send blocks its thread up to the client's time-out: never the main thread.
    auto outcome = std::make_shared<std::optional<SendResult>>();
    engine::WorkerPool& pool = workers ? *workers : engine::WorkerPool::Shared();
    // The worker gets copies of the connection and the mail. The outcome is shared, so the
    // callback can still store it if this coroutine has ended.
    pool.RunThen([connection = Connection(), mail = *_sendMail] { return SmtpClient::Send(connection, mail); },
                 [outcome](SendResult sent) { *outcome = std::move(sent); });
    // The outcome stays empty until the callback fills it, and the main thread keeps running
    // meanwhile.
    co_await engine::WaitUntil([outcome] { return outcome->has_value(); });
    sending = false;

    MailSendProgressPopup* progressNow = progressHandle.Get();
    BugReportResultPopup* resultNow = resultHandle.Get();
    if ((*outcome)->Success) {
        // With the mail gone, another comment does nothing until SendEmail prepares a new one.
        _sendMail.reset();
        if (progressNow) progressNow->Show(4);
        if (resultNow) resultNow->Hidden(4);
        engine::Debug::Log("[CrashReporter] bug report sent");
        co_return;
    }
    // Each attempt attaches the screenshot again; without this, a second try would carry it twice.
    _sendMail->Attachments.clear();
    engine::Debug::LogWarning("[CrashReporter] the bug report was not sent: " + (*outcome)->Error);
    if (progressNow) progressNow->Hidden();
    if (resultNow) {
        resultNow->ShowMessageText((*outcome)->Error);
        resultNow->Hidden(3);
    }
}


}  // namespace Mail
