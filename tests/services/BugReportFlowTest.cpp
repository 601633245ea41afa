/*
 * Takes a bug report from the prepared mail through the popups to a local mail server, and checks
 * what the player sees on success and on failure. SetUp starts the server, points the settings at
 * it and attaches the reporter to the scene. Popups advance with frames on the main thread while a
 * worker sends the mail, so the tests alternate frames with real waiting. The last test covers a
 * separate path, from logged exceptions to the report context.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Threads.h"
#include "engine/crypto/Base64.h"
#include "engine/sdk/DeviceInfo.h"
#include "framework/helpers/ScreenshotRecorder.h"
#include "services/mailer/BugReportMailSettings.h"
#include "services/mailer/CrashReporter.h"
#include "tests/fixtures/SmtpTestServer.h"
#include "tests/fixtures/TempDir.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/popups/BugReportPopups.h"

namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
    return (fs::path(BRAMBLEHOLT_SOURCE_DIR) / "tests" / "fixtures" / "smtp" / name).string();
}

// A 4 by 2 screen whose capture is 4 * 2 * 3 = 24 equal bytes. The PNG encoder returns nothing and
// the JPG encoder five fixed bytes, which the first test looks for in the mail.
class TinyScreen final : public Helpers::IScreenCapture {
public:
    int ScreenWidth() const override { return 4; }
    int ScreenHeight() const override { return 2; }
    bool CaptureRgb(int width, int height, std::vector<uint8_t>& pixels) override {
        pixels.assign(static_cast<std::size_t>(width * height * 3), 0x40);
        return true;
    }
    std::vector<uint8_t> EncodePng(const std::vector<uint8_t>&, int, int) override { return {}; }
    std::vector<uint8_t> EncodeJpg(const std::vector<uint8_t>&, int, int) override { return {0xFF, 0xD8, 'j', 0xFF, 0xD9}; }
};

class RecordingContext final : public Mail::IBugReportContext {
public:
    std::string LocalUserID() override { return "local-user-7"; }
    void AddInnerApplicationLog(const std::string& condition, const std::string&, const std::string& logType,
                                bool isException) override {
        // Log lines may be added from different threads, so both methods lock, and Logs returns a
        // copy instead of a reference that would outlive the lock.
        std::lock_guard lock(mutex);
        logs.push_back(condition + "|" + logType + "|" + (isException ? "exception" : "plain"));
    }
    std::vector<std::string> Logs() {
        std::lock_guard lock(mutex);
        return logs;
    }

private:
    std::mutex mutex;
    std::vector<std::string> logs;
};

class BugReportFlowTest : public ui_test::MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        engine::Application::SetPersistentDataPath(folder.Path());
        // Has to succeed before the settings are filled, because the port is asked from the
        // running server. The sender and password match those in the settings, so the login is
        // accepted.
        ASSERT_TRUE(server.Start({Fixture("server-cert.pem"), Fixture("server-key.pem"), "bugs@brambleholt.test",
                                  "pppp qqqq rrrr ssss", true}));
        settings.Host = "127.0.0.1";
        settings.Port = server.Port();
        settings.SenderAddress = "bugs@brambleholt.test";
        settings.ReportAddress = "support@brambleholt.test";
        settings.SetPassword("pppp qqqq rrrr ssss");
        settings.CaFile = Fixture("test-ca.pem");
        settings.TimeoutSeconds = 5;
        reporter = &engine::GameObject::Create("CrashReporter", root).AddComponent<Mail::CrashReporter>();
        // The failure test changes settings.CaFile after this call, so it depends on the reporter
        // using the fixture's own settings and not a copy made here.
        reporter->Construct(settings, screen, context);
    }
    // Gives the first popup of that type that is not closed, or null. The IsClosed check matters
    // because a closed popup can still be found under root.
    template <typename T>
    T* Open() {
        for (T* popup : root->GetComponentsInChildren<T>(true))
            if (!popup->IsClosed()) return popup;
        return nullptr;
    }
    // Frames (and real time for the worker) until the send has an answer.
    int FramesUntilSent() {
        int frames = 0;
        // Stops after 1000 frames, at least 5 seconds of sleeping, so a send that hangs ends in a
        // failed check and not in an endless loop.
        while (reporter->Sending() && frames < 1000) {
            Frame();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return frames;
    }
    // Counts 60 frames to a second. Adding 0.5 rounds to the nearest frame: 3.5 seconds give
    // 210.5, cut to 210.
    void RunSeconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    // Goes from opening the form to a send in progress. A failed ASSERT leaves only this helper,
    // and the calling test continues.
    void Describe(const std::string& description) {
        reporter->SendManualLog();
        Frames(2);
        SendEmailPopup* mail = Open<SendEmailPopup>();
        ASSERT_NE(mail, nullptr);
        mail->customerNote->SetText(description);
        mail->OnYesClicked();
        Frame();
    }

    testing_support::TempDir folder{"brambleholt-report"};
    testing_support::SmtpTestServer server;
    Config::BugReportMailSettings settings;
    TinyScreen screen;
    RecordingContext context;
    // Belongs to the scene object created under root, so the fixture must not delete it.
    Mail::CrashReporter* reporter = nullptr;
};

TEST_F(BugReportFlowTest, TheReportIsPreparedShownAndSentOnAWorkerWhileTheProgressShows) {
    reporter->SendManualLog();
    Frames(2);
    SendEmailPopup* mail = Open<SendEmailPopup>();
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->titleField->GetText(), "Brambleholt Bug Report");
    EXPECT_EQ(mail->toAdressField->GetText(), "support@brambleholt.test");
    EXPECT_EQ(mail->sendButtonText->GetText(), LocalizationKeeper::Instance().Localize("send_info_title"));
    const std::string prepared = mail->baseBodyField->GetText();
    EXPECT_EQ(prepared, "User ID       local-user-7\nDevice Model      " + engine::sdk::DeviceInfo::DeviceModel() +
                            "\nOS Version        " + engine::sdk::DeviceInfo::OperatingSystem() +
                            "\nThank you for your bug report. Please describe your issue in as much detail as "
                            "possible and attach any necessary screenshots.  \nBug Report:\n");

    mail->customerNote->SetText("It froze\nafter the ad");
    mail->OnYesClicked();
    // After a single frame the send is still running and both popups are open, so the click did
    // not wait for the server.
    Frame();
    EXPECT_TRUE(reporter->Sending()) << "the main thread goes on while the mail is out";
    ASSERT_NE(Open<MailSendProgressPopup>(), nullptr);
    ASSERT_NE(Open<BugReportResultPopup>(), nullptr);
    EXPECT_EQ(Open<BugReportResultPopup>()->MessageText(), "Sending");

    FramesUntilSent();
    ASSERT_FALSE(reporter->Sending());
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    const std::string& data = mails[0].Data;
    const std::string body = prepared + "It froze\nafter the ad";
    // Only the first 60 characters are searched, which stand for 45 bytes of the body. Encoded
    // mail text is broken into lines, and a longer piece could run across a break.
    EXPECT_NE(data.find(engine::Base64::Encode(engine::AsBytes(body)).substr(0, 60)), std::string::npos);
    EXPECT_NE(data.find("filename=\"SavedScreen.jpg\""), std::string::npos);
    EXPECT_NE(data.find(engine::Base64::Encode(engine::AsBytes(std::string("\xFF\xD8j\xFF\xD9", 5)))), std::string::npos);
    // A sent mail is discarded, whereas the failed one in the next test stays available.
    EXPECT_FALSE(reporter->PreparedMail().has_value());

    // Success: the result keeps "Sending" and both close after 4 seconds.
    RunSeconds(3.5);
    ASSERT_NE(Open<BugReportResultPopup>(), nullptr);
    EXPECT_EQ(Open<BugReportResultPopup>()->MessageText(), "Sending");
    EXPECT_NE(Open<MailSendProgressPopup>(), nullptr);
    // 4.5 seconds in total, just past the 4 second limit, while the check at 3.5 seconds came
    // before it.
    RunSeconds(1.0);
    EXPECT_EQ(Open<BugReportResultPopup>(), nullptr);
    EXPECT_EQ(Open<MailSendProgressPopup>(), nullptr);
}

TEST_F(BugReportFlowTest, AFailedSendShowsItsReasonForThreeSecondsAndClosesTheProgressAtOnce) {
    // The server's certificate does not verify against this authority, so the send fails before
    // any mail is delivered. It is set before Describe starts the send.
    settings.CaFile = Fixture("other-ca.pem");
    Describe("");
    FramesUntilSent();
    Frame();
    EXPECT_EQ(Open<MailSendProgressPopup>(), nullptr);
    BugReportResultPopup* result = Open<BugReportResultPopup>();
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->MessageText(), "Sending");
    EXPECT_FALSE(result->MessageText().empty());
    // The reason shown to the player must not repeat any part of the password.
    EXPECT_EQ(result->MessageText().find("pppp"), std::string::npos);
    ASSERT_TRUE(reporter->PreparedMail().has_value());
    EXPECT_TRUE(reporter->PreparedMail()->Attachments.empty()) << "the screenshot is let go";
    EXPECT_TRUE(reporter->PreparedMail()->Body.ends_with("Bug Report:\n")) << "an empty description adds nothing";
    EXPECT_TRUE(server.Mails().empty());
    // Checks at 2.5 and then 3.5 seconds enclose the 3 second display time.
    RunSeconds(2.5);
    EXPECT_NE(Open<BugReportResultPopup>(), nullptr);
    RunSeconds(1.0);
    EXPECT_EQ(Open<BugReportResultPopup>(), nullptr);
}

TEST_F(BugReportFlowTest, ExceptionsLoggedOnAnyThreadReachTheApplicationLogAndNothingElseDoes) {
    std::thread worker([] { engine::Debug::LogError("Update on 'Cell' threw: boom"); });
    // The join guarantees that the line has been logged before the drain below, so the result does
    // not depend on timing.
    worker.join();
    // A worker's line reaches the listeners when the main thread drains its work.
    engine::MainThread::Drain();
    // One line has the error level without the exception wording, the other the wording without
    // the level. Neither may arrive, so both are required together.
    engine::Debug::LogError("a plain error");
    engine::Debug::Log("Update on 'Cell' threw: not an error line");
    EXPECT_EQ(context.Logs(), (std::vector<std::string>{"Update on 'Cell' threw: boom|Exception|exception"}));
}

}  // namespace
