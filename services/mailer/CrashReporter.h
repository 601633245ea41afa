#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "services/mailer/SmtpClient.h"

namespace Config {
class BugReportMailSettings;
}
namespace Helpers {
class IScreenCapture;
}
namespace engine {
class WorkerPool;
}

namespace Mail {

// What the reporter reads of the profile, and where exceptions go. The log
// operation is called on any thread.
class IBugReportContext {
public:
    virtual ~IBugReportContext() = default;
    virtual std::string LocalUserID() = 0;
    virtual void AddInnerApplicationLog(const std::string& condition, const std::string& stackTrace,
                                        const std::string& logType, bool isException) = 0;
};

// Mails a bug report with a screenshot: the screen is captured, the player
// describes the problem in the mail popup, and the mail goes out on a worker
// while the progress popup shows; the result popup follows on the main thread.
class CrashReporter : public engine::Component {
public:
    static constexpr const char* Subject = "Brambleholt Bug Report";
    static constexpr const char* ScreenshotFile = "/SavedScreen.jpg";

    void Construct(Config::BugReportMailSettings& settings, Helpers::IScreenCapture& capture,
                   IBugReportContext& context);

    // The button: captures the screen, then opens the mail popup.
    void SendManualLog();
    void SendEmail();
    MailMessage CreateMail() const;
    void AddPlayerComment(const std::string& comment);
    void AttachFileToMail(MailMessage& mail) const;
    // From the engine log, on any thread: hands caught exceptions to the profile's application log.
    void HandleException(const std::string& condition, const std::string& stackTrace, const std::string& logType);

    const std::optional<MailMessage>& PreparedMail() const { return _sendMail; }
    bool Sending() const { return sending; }
    static std::string ScreenshotPath();
    // Where the mail is sent from (tests: their own pool).
    void SetWorkers(engine::WorkerPool* pool) { workers = pool; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine TestScreenShot();
    engine::Routine AddPlayerCommentLogic(std::string comment);
    bool WriteScreenshot();
    SmtpConnection Connection() const;

    std::optional<MailMessage> _sendMail;
    Config::BugReportMailSettings* settings = nullptr;
    Helpers::IScreenCapture* capture = nullptr;
    // Shared with the log listener, which may outlive a frame on another thread.
    std::shared_ptr<IBugReportContext*> context = std::make_shared<IBugReportContext*>(nullptr);
    engine::WorkerPool* workers = nullptr;
    int logListener = -1;
    bool sending = false;
};

}  // namespace Mail
