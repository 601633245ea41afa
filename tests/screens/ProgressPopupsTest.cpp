// The local-or-server choice and the manual transfer popups, in the shipped
// main screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "persistence/network/INetworkDataService.h"
#include "persistence/profile/PlayerData.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "persistence/progress/PlayerProgressService.h"
#include "persistence/save/DataManager.h"
#include "screens/ScreenClasses.h"
#include "screens/progress/ProgressPopups.h"
#include "tests/ui/UiTestSupport.h"

using namespace ui_test;

namespace {

// Answers every download with the copy it was given (none: no copy or offline).
class FakeNetwork final : public Network::INetworkDataService {
public:
    void SendOAuthLogin(TesselClientApi::Nimbrel::Accounts::OAuthLoginModel, BoolCallback cb) override { Fail(cb); }
    void SendDeviceLogin(TesselClientApi::Nimbrel::Accounts::DeviceLoginModel, BoolCallback cb) override { Fail(cb); }
    // Counts the request before looking at the callback, and answers inside the call itself. A
    // test can therefore check the result right after the tap that started the download, without
    // running frames first.
    void GetPlayerData(PlayerDataCallback callback) override {
        ++downloads;
        if (!callback) return;
        // A set copy arrives as a default-built PlayerData plus the raw text; an unset one arrives
        // as a null pointer plus nullopt.
        if (copy) callback(std::make_shared<Data::PlayerData>(), *copy);
        else callback(nullptr, std::nullopt);
    }
    void SendPlayerData(const std::string&, std::function<void(bool)> cb) override { Fail(cb); }
    void SendPlayerData(const Data::PlayerData&, BoolCallback cb) override { Fail(cb); }
    // Never calls back, so anything waiting for the time stays waiting.
    void GetUtcTime(std::function<void(std::optional<std::int64_t>)>) override {}
    void SendEvents(Network::Data::SendEventsData, BoolCallback cb) override { Fail(cb); }

    std::optional<std::string> copy;
    int downloads = 0;

private:
    // Reports failure at once, before the sending call returns; an empty callback is skipped.
    static void Fail(const BoolCallback& cb) {
        if (cb) cb(false);
    }
};

// Drops both the answer callback and the predicate, so a choice sent through it is never answered.
// The chooser test calls ShowChoice on the popup itself instead.
class NoChooser final : public Data::IProgressChooser {
public:
    void Show(const Data::ProgressChoiceView&, std::function<void(bool)>, std::function<bool()>) override {}
    void Hide() override {}
};

// Forgets what SetFirstSync is given: FirstSync returns an empty string every time.
class NoSession final : public Data::IProgressSession {
public:
    void SetFirstSync(const std::string&) override {}
    std::string FirstSync() const override { return {}; }
    void InitAfterDownloadProgress() override {}
};

// The screen's popup controller, which exists only once the screen is built.
class LatePopups final : public Session::IPopupsController {
public:
    void Initialize(engine::di::Container&) override {}
    // Gives null until SetUp fills in target, then passes each request on to the screen's own
    // controller.
    Session::IBasePopup* Show(Session::PopupType type) override { return target ? target->Show(type) : nullptr; }
    PopupsController* target = nullptr;
};

class ProgressPopupsTest : public MainScreenTest {
protected:
    // Both singletons are reset before remote is wired up, so nothing a former test left in them
    // is carried over. The container gets late in place of the real controller, whose pointer is
    // filled in afterwards.
    void BindMore() override {
        KeepScreenClassesLinked();
        PlayerDataHandler::ResetInstance();
        Data::PlayerProgressService::ResetForTests();
        remote.Construct(network, chooser, session);
        container.Bind<Data::RemoteProgress>().FromInstance(remote);
        container.Bind<Session::IPopupsController>().FromInstance(late);
    }
    void SetUp() override {
        MainScreenTest::SetUp();
        // Has to follow the base SetUp, because popups is set only once the screen exists.
        late.target = popups;
    }
    void TearDown() override {
        MainScreenTest::TearDown();
        PlayerDataHandler::ResetInstance();
        Data::PlayerProgressService::ResetForTests();
    }
    // Gives null both when nothing was shown and when the popup is of another type, so callers
    // assert on the result. Two frames run before it returns.
    template <typename T>
    T* Open(const std::string& name) {
        auto* popup = dynamic_cast<T*>(popups->Show(name));
        Frames(2);
        return popup;
    }
    engine::GameObject& Child(engine::Component& popup, const std::string& path) {
        engine::GameObject* found = popup.GetGameObject().FindChild(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    std::string Text(engine::Component& popup, const std::string& path) {
        return Child(popup, path).GetComponent<engine::Text>()->GetText();
    }
    // Finds the first popup of the type that is still open, or null. Closed ones can still be
    // among the root's children, so IsClosed decides, not mere presence.
    template <typename T>
    T* Shown() {
        for (T* popup : root->GetComponentsInChildren<T>(true))
            if (!popup->IsClosed()) return popup;
        return nullptr;
    }

    // The three fakes are declared before remote, which is constructed with them, so remote is
    // destroyed first.
    FakeNetwork network;
    NoChooser chooser;
    NoSession session;
    LatePopups late;
    Data::RemoteProgress remote;
};

TEST_F(ProgressPopupsTest, ChooserClosesOnlyThroughItsAnswers) {
    for (bool remoteChosen : {false, true}) {
        auto* popup = Open<PlayerProgressPopup>("PlayerProgressPopup");
        ASSERT_NE(popup, nullptr);
        std::vector<bool> answers;
        bool pending = true;
        // The answer callback records each answer and clears pending; the last argument turns true
        // once that has happened. Collecting answers in a vector shows a second call as well as a
        // wrong value.
        popup->ShowChoice({"Choose progress", "\nPlease, said me which progress use?\n", "V.57", "V.58"},
                          [&](bool remote) { answers.push_back(remote); pending = false; }, [&] { return !pending; });
        Frames(2);
        EXPECT_EQ(Text(*popup, "Content/LocalVersion"), "V.57");
        EXPECT_EQ(Text(*popup, "Content/RemoteVersion"), "V.58");
        EXPECT_FALSE(Child(*popup, "Content/Okay").ActiveSelf());
        // Takes a picture only when the variable is set, using its value as the folder. The
        // canvases are updated first so that the capture has the current layout. Both passes use
        // the same file name.
        if (const char* keep = std::getenv("BRAMBLEHOLT_TEST_SHOTS")) {
            engine::Canvas::ForceUpdateCanvases();
            engine::ScreenCapture::CaptureToFile(std::filesystem::path(keep) / "progress-chooser.png",
                                                 engine::ImageFormat::Png);
        }

        // The back key, a close request and a window change leave it open; it has no corner cross.
        EXPECT_FALSE(Child(*popup, "Content/Close").ActiveSelf());
        Escape();
        popup->Close();
        host->ShowWindow("BuildingsWindow");
        Frames(2);
        // An assert, because the tap below needs the popup to be still open.
        ASSERT_FALSE(popup->IsClosed());
        EXPECT_TRUE(answers.empty());

        Tap(Child(*popup, remoteChosen ? "Content/Remote" : "Content/Local"));
        EXPECT_TRUE(popup->IsClosed());
        // Exactly one answer is expected: the first pass taps Local and gets {false}, the second
        // taps Remote and gets {true}.
        EXPECT_EQ(answers, std::vector<bool>{remoteChosen});
        Frames(2);
    }
}

TEST_F(ProgressPopupsTest, AlreadyLoggedInShowsOnlyItsCloseButton) {
    auto* popup = Open<PlayerProgressPopup>("PlayerProgressPopup");
    ASSERT_NE(popup, nullptr);
    popup->AlreadyLoginStatus();
    Frame();
    EXPECT_FALSE(Child(*popup, "Content/Local").ActiveSelf());
    EXPECT_FALSE(Child(*popup, "Content/Remote").ActiveSelf());
    Tap(Child(*popup, "Content/Okay"));
    EXPECT_TRUE(popup->IsClosed());
}

TEST_F(ProgressPopupsTest, ManualDownloadReportsOnlyAMissingCopy) {
    // Set before the popup is opened, since its SaveInfo line is expected to show this date.
    PlayerDataHandler::Instance().RemoteProgressSaveDate = "2026-12-20 10:00";
    struct Case {
        std::optional<std::string> copy;
        bool reported;
    };
    // With no copy the fake hands over null data and a report must appear; with the JSON text the
    // download succeeds and no report may be open.
    for (const Case& c : {Case{std::nullopt, true}, Case{R"({"Version":3})", false}}) {
        network.copy = c.copy;
        auto* popup = Open<ProgressDownloadPopup>("ProgressDownloadPopup");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Text(*popup, "Content/SaveInfo"), "LAST SAVE: 2026-12-20 10:00");
        // The fake keeps counting across both cases, so the tap is measured against the count just
        // before it: 0 to 1, then 1 to 2.
        const int before = network.downloads;
        Tap(Child(*popup, "Content/Okay"));
        EXPECT_EQ(network.downloads, before + 1);
        EXPECT_TRUE(popup->IsClosed());
        Frames(2);
        auto* report = Shown<ServerConnectResultPopup>();
        EXPECT_EQ(report != nullptr, c.reported);
        if (report) {
            EXPECT_EQ(Text(*report, "Content/Text"), Data::PlayerProgressService::ServerUnreachableMessage);
            // The report has to be closed here. Left open, it would be found by Shown in the
            // second case, which expects none.
            Tap(Child(*report, "Content/Okay"));
            EXPECT_TRUE(report->IsClosed());
        }
        // Saving is allowed again either way, and the running game is untouched.
        EXPECT_FALSE(Data::DataManager::IsLoadingProgress);
        Frames(2);
    }
}

// Opens each popup as a BasePopup, since only the cross and the closed state matter here, and
// names the popup in each failure message.
TEST_F(ProgressPopupsTest, EveryPanelCrossCloses) {
    for (const char* name : {"ServerConnectResultPopup", "OfflineStatePopup", "ProgressUploadPopup", "InfoPopup"}) {
        auto* popup = Open<BasePopup>(name);
        ASSERT_NE(popup, nullptr) << name;
        Tap(Child(*popup, "Content/Close"));
        EXPECT_TRUE(popup->IsClosed()) << name;
        Frames(2);
    }
}

}  // namespace
