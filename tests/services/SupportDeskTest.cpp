#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/di/SignalBus.h"
#include "engine/sdk/IHelpDesk.h"
#include "framework/helpers/ScreenshotRecorder.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/InstallSignals.h"
#include "framework/signals/ViewSignals.h"
#include "services/support/UserReportingService.h"
#include "services/support/ZendeskHandler.h"
#include "tests/fixtures/TempDir.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using Signals::ViewSignals;

// A 4 x 2 screen whose "JPG" is a known text.
class TinyScreen final : public Helpers::IScreenCapture {
public:
    int ScreenWidth() const override { return 4; }
    int ScreenHeight() const override { return 2; }
    bool CaptureRgb(int width, int height, std::vector<uint8_t>& pixels) override {
        pixels.assign(static_cast<std::size_t>(width * height * 3), 0x80);
        return true;
    }
    std::vector<uint8_t> EncodePng(const std::vector<uint8_t>&, int, int) override { return {'P', 'N', 'G'}; }
    std::vector<uint8_t> EncodeJpg(const std::vector<uint8_t>&, int, int) override { return {'J', 'P', 'G'}; }
};

bool Logged(LogCapture& log, const std::string& part, std::optional<engine::LogLevel> level = std::nullopt) {
    for (const auto& [lineLevel, line] : log.Lines())
        if (line.find(part) != std::string::npos && (!level || *level == lineLevel)) return true;
    return false;
}

std::vector<std::string> Names(const std::vector<engine::sdk::HelpDeskAttachment>& files) {
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.FileName);
    return names;
}

class SupportDeskTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::Application::SetPersistentDataPath(folder.Path());
        Signals::InstallSignals(bus);
        reporting.emplace(bus);
        recorder.emplace(bus, screen);
        handler.emplace(bus, *reporting, *recorder, desk);
        marks = handler->GetNewUpdatesNotificationAsObservable().Subscribe([this](bool mark) { this->mark = mark; });
    }
    void TearDown() override {
        marks.Dispose();
        handler.reset();
        reporting.reset();
        engine::Application::ResetForTests();
        ServicesTest::TearDown();
    }
    // The game has started and the desk has come up.
    void StartDesk() {
        bus.Fire(GameSignals::StartGameSignal{});
        RunFor(0.5);
        ASSERT_TRUE(handler->Loaded());
    }
    void RequestLog() {
        bus.Fire(ViewSignals::SendLogRequest{});
        RunFor(0.5);
    }

    testing_support::TempDir folder{"brambleholt-support"};
    engine::di::SignalBus bus;
    TinyScreen screen;
    engine::sdk::LocalHelpDesk desk;
    std::optional<Services::UserReportingService> reporting;
    std::optional<Helpers::ScreenshotRecorder> recorder;
    std::optional<Handlers::ZendeskHandler> handler;
    engine::Subscription marks;
    bool mark = false;
};

TEST_F(SupportDeskTest, SupportOpensOnlyOnceLoadedAndThenWithTheDeviceAsAnonymousUserEveryTime) {
    bus.Fire(ViewSignals::OpenZendeskSupportRequest{});
    EXPECT_EQ(desk.SupportShown(), 0);
    StartDesk();
    bus.Fire(ViewSignals::OpenZendeskSupportRequest{});
    bus.Fire(ViewSignals::OpenZendeskSupportRequest{});
    EXPECT_EQ(desk.SupportShown(), 2);
    EXPECT_EQ(desk.IdentitySets(), 2);
    EXPECT_EQ(desk.IdentityName(), services_test::DeviceId);
    EXPECT_EQ(desk.IdentityEmail(), "");
}

TEST_F(SupportDeskTest, TheLogAndScreenshotGoAsACommentOnTheOpenRequestOrAsANewRequest) {
    StartDesk();
    // The log button sits in the support screens: they are open, with the anonymous identity.
    bus.Fire(ViewSignals::OpenZendeskSupportRequest{});
    ASSERT_TRUE(recorder->TakeScreenshot());
    engine::Debug::Log("a line the player saw");

    RequestLog();
    ASSERT_EQ(desk.Requests().size(), 1u);
    const auto& created = desk.Requests()[0];
    EXPECT_EQ(created.Description, "Sent new request with progress");
    EXPECT_EQ(created.RequesterName, services_test::DeviceId);
    EXPECT_EQ(Names(created.Attachments), (std::vector<std::string>{"log.txt", "screen_4x2"}));
    EXPECT_NE(created.Attachments[0].Content.find("Console log:\n"), std::string::npos);
    EXPECT_NE(created.Attachments[0].Content.find("a line the player saw"), std::string::npos);
    EXPECT_EQ(created.Attachments[1].Content, "JPG");
    EXPECT_EQ(desk.CurrentRequestId(), created.Id) << "the new request is the one on the screen";

    // Now a request is open: the next log is a comment on it, with a log written anew.
    engine::Debug::Log("a later line");
    RequestLog();
    ASSERT_EQ(desk.Requests().size(), 1u);
    ASSERT_EQ(desk.Requests()[0].Comments.size(), 1u);
    const auto& comment = desk.Requests()[0].Comments[0];
    EXPECT_EQ(comment.Text, "Sent progress");
    EXPECT_EQ(Names(comment.Attachments), (std::vector<std::string>{"log.txt", "screen_4x2"}));
    EXPECT_NE(comment.Attachments[0].Content.find("a later line"), std::string::npos);
    EXPECT_EQ(desk.Refreshes(), 2);
    EXPECT_TRUE(handler->LogCanBeSent());
}

TEST_F(SupportDeskTest, ASendingInFlightOrLoadingScreensTurnRequestsAwayUntilTheTimeOut) {
    StartDesk();
    LogCapture log;
    desk.SetLoadingScreens(true);
    RequestLog();
    EXPECT_TRUE(desk.Requests().empty());
    desk.SetLoadingScreens(false);

    desk.SetCurrentRequest("missing");
    desk.SetNeverAnswer(true);
    RequestLog();
    EXPECT_FALSE(handler->LogCanBeSent());
    desk.SetNeverAnswer(false);
    desk.SetCurrentRequest(std::nullopt);
    RequestLog();
    EXPECT_TRUE(desk.Requests().empty()) << "one sending at a time";

    // A desk that never answers blocks sending only until the time-out.
    RunFor(Handlers::ZendeskHandler::SendTimeoutSeconds);
    EXPECT_TRUE(handler->LogCanBeSent());
    EXPECT_TRUE(Logged(log, "sending log failed: support did not answer", engine::LogLevel::Error));
    RequestLog();
    EXPECT_EQ(desk.Requests().size(), 1u);
}

TEST_F(SupportDeskTest, AFailedCommentIsLoggedAsAFailureAndTheNextLogCanStillGo) {
    StartDesk();
    RequestLog();
    ASSERT_EQ(desk.Requests().size(), 1u);
    LogCapture log;
    desk.SetRefuseWith("the desk is down");
    RequestLog();
    EXPECT_TRUE(Logged(log, "[ZendeskHandler] adding a comment failed: the desk is down", engine::LogLevel::Error));
    EXPECT_FALSE(Logged(log, "added new comment"));
    EXPECT_TRUE(handler->LogCanBeSent());

    desk.SetRefuseWith(std::nullopt);
    RequestLog();
    EXPECT_EQ(desk.Requests()[0].Comments.size(), 1u);
    EXPECT_TRUE(Logged(log, "[ZendeskHandler] added new comment"));
}

TEST_F(SupportDeskTest, ThePollSetsTheMarkEveryTenSecondsAndOpeningSupportClearsIt) {
    desk.SetSupportAnswered(true);
    RunFor(25);
    EXPECT_FALSE(mark) << "not loaded: no poll";

    StartDesk();
    RunFor(Handlers::ZendeskHandler::TimerForGettingNewRequestsInSeconds);
    EXPECT_TRUE(mark);
    bus.Fire(ViewSignals::OpenZendeskSupportRequest{});
    EXPECT_FALSE(mark);
    RunFor(Handlers::ZendeskHandler::TimerForGettingNewRequestsInSeconds);
    EXPECT_FALSE(mark) << "the player has read the answer";
    desk.SetSupportAnswered(true);
    RunFor(Handlers::ZendeskHandler::TimerForGettingNewRequestsInSeconds);
    EXPECT_TRUE(mark);
}

TEST_F(SupportDeskTest, ADeskThatFailedToLoadIsNeverPolled) {
    desk.SetFailToLoad(true);
    desk.SetSupportAnswered(true);
    StartDesk();
    RunFor(30);
    EXPECT_FALSE(mark);
}

TEST(UserReportingServiceTest, TheLogFileHasTheBuildTheDeviceAndTheScrubbedConsoleText) {
    testing_support::TempDir folder{"brambleholt-log"};
    engine::Application::SetPersistentDataPath(folder.Path());
    engine::sdk::DeviceInfo::SetDeviceUniqueIdentifierForTests(std::string(services_test::DeviceId));
    Utils::AuthHelper::ResetForTests();
    engine::di::SignalBus bus;
    Services::UserReportingService reporting(bus);
    engine::Debug::Log("Authorization: Bearer eyJhbGciOi.payload.sig");
    engine::Debug::Log("login with password=hunter2 and api_key: K3Y-123 done");
    engine::Debug::Log("plain");

    const std::string path = reporting.GetLogFilePath();
    ASSERT_FALSE(path.empty());
    std::ifstream file(path);
    std::stringstream read;
    read << file.rdbuf();
    const std::string text = read.str();
    for (const char* secret : {"eyJhbGciOi", "hunter2", "K3Y-123"}) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    EXPECT_NE(text.find("Bearer ***"), std::string::npos);
    EXPECT_NE(text.find("password=***"), std::string::npos);
    const std::string expectedStart = "Environment:\nPROD\n\nBundle Version Code:\n133\n\nDevice:\n" +
                                      engine::sdk::DeviceInfo::DeviceModel() + "\n\nDeviceID:\n" +
                                      services_test::DeviceId + "\n\nConsole log:\n";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    EXPECT_TRUE(text.ends_with("plain\n\n")) << "messages joined as they came, then the last empty line";

    // Capped, newest kept.
    const std::string chunk(1000, 'x');
    for (int i = 0; i < 100; ++i) reporting.SetConsoleText(chunk);
    reporting.SetConsoleText("newest");
    EXPECT_EQ(reporting.ConsoleText().size(), Services::UserReportingService::MaxConsoleChars);
    EXPECT_TRUE(reporting.ConsoleText().ends_with("newest"));
    engine::sdk::DeviceInfo::SetDeviceUniqueIdentifierForTests(std::nullopt);
    Utils::AuthHelper::ResetForTests();
    engine::Application::ResetForTests();
}

}  // namespace
