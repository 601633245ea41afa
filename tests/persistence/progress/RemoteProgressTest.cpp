// The choice between the local profile and a newer server copy, against the
// loopback backend through the real network layer.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "persistence/network/NetworkDataBuilder.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "persistence/progress/PlayerProgressService.h"
#include "persistence/progress/RemoteProgress.h"
#include "persistence/save/DataManager.h"
#include "tests/persistence/network/NetworkTestSupport.h"
#include "tests/persistence/profile/ProfileTestSupport.h"

namespace {

using Data::PlayerProgressService;

// The two texts differ only in the gold count, 1 against 99, so the inventory shows which profile
// the game ended up with.
constexpr const char* LocalInventory = R"({"Type":"InventoryKeeper","Items":{"gold":{"Items":[{"Id":"gold","Count":1}]}}})";
constexpr const char* ServerInventory = R"({"Type":"InventoryKeeper","Items":{"gold":{"Items":[{"Id":"gold","Count":99}]}}})";

class FakeChooser final : public Data::IProgressChooser {
public:
    // Keeps the callbacks without calling them; the choice stays open until the test calls answer
    // itself.
    void Show(const Data::ProgressChoiceView& view, std::function<void(bool)> answer,
              std::function<bool()> mayClose) override {
        views.push_back(view);
        this->answer = std::move(answer);
        this->mayClose = std::move(mayClose);
        open = true;
    }
    // The callbacks stay set after hiding, which lets a test answer a second time and ask mayClose
    // once the choice is made.
    void Hide() override { open = false; }
    std::vector<Data::ProgressChoiceView> views;
    std::function<void(bool)> answer;
    std::function<bool()> mayClose;
    bool open = false;
};

// Keeps the first-sync mark and counts the reloads, the two traces that taking the server profile
// leaves on the session.
class FakeSession final : public Data::IProgressSession {
public:
    void SetFirstSync(const std::string& value) override { firstSync = value; }
    std::string FirstSync() const override { return firstSync; }
    void InitAfterDownloadProgress() override { ++reloads; }
    std::string firstSync;
    int reloads = 0;
};

class RemoteProgressTest : public network_test::NetworkLayerTest {
protected:
    // The network layer comes up first since the manager and the remote check are built on it. The
    // login is last, as it needs the client and its answer arrives through the pumped network.
    void SetUp() override {
        NetworkLayerTest::SetUp();
        ASSERT_TRUE(store.Open(folder.Path()));
        engine::PlayerPrefs::SetStore(&store);
        PlayerProgressService::ResetForTests();
        PlayerDataHandler::ResetInstance();
        Handler().SetServices({&inventory, &heirlooms, &collection, &platform, nullptr});
        Handler().NewProgressInit(true);
        // Saving is refused while this flag is false, and these tests need saves to work.
        Handler().IsProgressInit = true;
        // Gives the network layer the handler's own reader for profile texts, so a downloaded copy
        // is read by the same rules as a local one.
        network.SetProfileReader([](const std::string& json) { return Handler().ReadProfileRecord(json); });
        // Uploads go through the real network layer here and no worker pool is passed, so the
        // tests save with SaveProfileNow.
        manager = std::make_unique<Data::DataManager>(&network, nullptr, nullptr, settings);
        progress.Construct(network, chooser, session);
        LogIn();
    }
    // The manager holds a pointer to the network layer, so it goes before the base class takes
    // that layer down.
    void TearDown() override {
        manager.reset();
        PlayerDataHandler::ResetInstance();
        PlayerProgressService::ResetForTests();
        NetworkLayerTest::TearDown();
    }
    static PlayerDataHandler& Handler() { return PlayerDataHandler::Instance(); }
    static Data::PlayerData& Record() { return Handler().PlayerData(); }

    void LogIn() {
        ASSERT_TRUE(client->InitServices().get().IsSuccessed);
        std::optional<bool> answer;
        network.SendDeviceLogin(Network::NetworkDataBuilder::CreateDeviceLogInData(network_test::TestDeviceId),
                                [&](bool ok) { answer = ok; });
        // The answer comes in a later pump, not inside the call. The optional tells "no answer
        // yet" from "answered no", and must be filled before it is read below.
        ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
        ASSERT_TRUE(*answer);
    }
    // A profile as this game writes it, with its own save counter and inventory.
    std::string ProfileText(uint64_t version, const std::string& inventoryJson) {
        // The text is made from the live record: version and inventory are swapped in, a snapshot
        // is taken, and both are put back. The other fields thus equal the local profile's, and
        // the caller sees no change.
        const uint64_t was = Record().Version;
        const std::string inventoryWas = inventory.Json;
        Record().Version = version;
        inventory.Json = inventoryJson;
        // Taking the snapshot directly, without a save, keeps the version as given: 58 goes in and
        // 58 is what the text holds.
        PlayerDataHandler::DataForSave snapshot = Handler().PrepareDataForSave();
        std::string text;
        EXPECT_TRUE(PlayerDataHandler::SaveDataToJsonForSave(snapshot, false, text));
        Record().Version = was;
        inventory.Json = inventoryWas;
        return text;
    }
    void ServerHolds(uint64_t version) { backend.SetProfile(1, ProfileText(version, ServerInventory)); }
    // Changes the running profile only; the stored copy and the text waiting for upload keep their
    // version.
    void LocalIs(uint64_t version) {
        Record().Version = version;
        inventory.Json = LocalInventory;
    }
    // The remote check as start-up and the login make it, answered.
    void CheckRemote() {
        std::optional<bool> found;
        progress.GetRemoteProgressDate([&](bool ok) { found = ok; });
        ASSERT_TRUE(PumpUntil([&] { return found.has_value(); }));
    }
    bool UploadGoesThrough() {
        // Earlier requests are forgotten first, so the check at the end can only be met by an
        // upload made in this call.
        backend.ClearRequests();
        std::optional<bool> sent;
        manager->SendProgressToServer([&](bool ok) { sent = ok; });
        PumpUntil([&] { return sent.has_value(); });
        // Needs both a positive answer and a request that reached the backend. No answer within
        // the pump's time counts as a failure.
        return sent.value_or(false) && !backend.RequestsTo("/api/Player/Save").empty();
    }

    testing_support::TempDir folder{"remote-progress-test"};
    engine::PlayerPrefsStore store;
    profile_test::FakeInventory inventory;
    profile_test::FakeHeirlooms heirlooms;
    profile_test::FakeCollection collection;
    profile_test::FakePlatform platform;
    Data::GeneralSettings settings;
    std::unique_ptr<Data::DataManager> manager;
    FakeChooser chooser;
    FakeSession session;
    Data::RemoteProgress progress;
};

TEST_F(RemoteProgressTest, ANewerServerCopyIsOfferedAndNothingIsSavedUntilTheChoice) {
    // Both answers start from the same state, so the checks after the choice differ only through
    // the answer given.
    for (bool remote : {false, true}) {
        SCOPED_TRACE(remote ? "remote chosen" : "local chosen");
        PlayerProgressService::ResetForTests();
        // Assigned in place and not replaced, because the remote check was given these very
        // objects in SetUp.
        chooser = FakeChooser{};
        session = FakeSession{};
        LocalIs(57);
        // Without a saved text an upload is refused anyway, and the refused upload further down
        // would prove nothing about the pending choice.
        ASSERT_TRUE(manager->SaveProfileNow(false)) << "a local copy to upload";  // the local copy is now 58 ...
        LocalIs(57);                                                                // ... and the record 57 again
        // One above the local 57 is enough to make the server copy the newer one.
        ServerHolds(58);
        CheckRemote();

        ASSERT_EQ(chooser.views.size(), 1u);
        EXPECT_EQ(chooser.views[0].LocalVersionText, "V.57");
        EXPECT_EQ(chooser.views[0].RemoteVersionText, "V.58");
        EXPECT_EQ(chooser.views[0].Title, "Choose progress");
        EXPECT_EQ(chooser.views[0].Text, "\nPlease, said me which progress use?\n");
        // The game runs on a profile that may be thrown away: no save, no upload.
        EXPECT_TRUE(Data::DataManager::IsLoadingProgress);
        EXPECT_FALSE(manager->SaveProfileNow(false));
        EXPECT_FALSE(UploadGoesThrough());
        // The chooser cannot be dismissed and comes back after a window change.
        EXPECT_FALSE(chooser.mayClose());
        // The same choice is shown again, so a second view is recorded while the first is still
        // unanswered.
        progress.OnWindowChanged();
        EXPECT_EQ(chooser.views.size(), 2u);
        // Another download answering meanwhile does not lift the choice's block.
        std::optional<bool> downloaded;
        progress.GetProgressFromServer(true, [&](bool ok) { downloaded = ok; });
        ASSERT_TRUE(PumpUntil([&] { return downloaded.has_value(); }));
        EXPECT_FALSE(manager->SaveProfileNow(false));

        chooser.answer(remote);
        // The second answer is the opposite one; if it were obeyed, the checks below would see the
        // other profile.
        chooser.answer(!remote);  // a second tap changes nothing
        EXPECT_FALSE(chooser.open);
        EXPECT_FALSE(Data::DataManager::IsLoadingProgress);
        EXPECT_TRUE(chooser.mayClose());
        if (remote) {
            // Exactly one reload, although answer was called twice.
            EXPECT_EQ(session.reloads, 1);
            EXPECT_EQ(session.firstSync, "TRUE");
            EXPECT_EQ(inventory.Json, ServerInventory);
            // The server's own number is taken over as it is, 58, without counting further.
            EXPECT_EQ(Record().Version, 58u);
            // The downloaded text is kept unchanged, character for character as the backend holds
            // it.
            EXPECT_EQ(PlayerProgressService::PlayerRemoteProgressJson(), backend.Profile().Text);
        } else {
            EXPECT_EQ(session.reloads, 0);
            EXPECT_EQ(inventory.Json, LocalInventory);
            // Numbered past the server copy: the next save is the newest and is not offered again.
            EXPECT_EQ(Record().Version, 58u);
        }
        // Saving works again after either answer. Both branches stand at 58 here, so the save
        // raises each to 59.
        ASSERT_TRUE(manager->SaveProfileNow(false));
        EXPECT_EQ(Record().Version, 59u);
        EXPECT_TRUE(UploadGoesThrough());
        // Clears the recorded views, so one found after the next check must come from that check.
        chooser = FakeChooser{};
        CheckRemote();
        EXPECT_TRUE(chooser.views.empty()) << "the kept choice is not offered again";
    }
}

TEST_F(RemoteProgressTest, AnEqualOlderOrMissingServerCopyOffersNothing) {
    struct Case {
        // Empty stands for a server without any profile.
        std::optional<uint64_t> server;
        // Tells whether the server had a profile at all, not whether it was newer: an older copy
        // is found too but not offered.
        bool found;
    };
    // The case without a server copy has to come first, because nothing in the loop removes a
    // profile once ServerHolds has set one.
    for (const Case& c : {Case{std::nullopt, false}, Case{57, true}, Case{12, true}}) {
        // Needed in each pass, since the successful save at the end of the previous one raised the
        // version from 57 to 58.
        LocalIs(57);
        if (c.server) ServerHolds(*c.server);
        std::optional<bool> found;
        progress.GetRemoteProgressDate([&](bool ok) { found = ok; });
        ASSERT_TRUE(PumpUntil([&] { return found.has_value(); }));
        EXPECT_EQ(*found, c.found);
        EXPECT_TRUE(chooser.views.empty());
        EXPECT_FALSE(Data::DataManager::IsLoadingProgress);
        // A check that offers nothing must leave saving open; a block left behind would show here.
        EXPECT_TRUE(manager->SaveProfileNow(false));
        EXPECT_EQ(inventory.Json, LocalInventory);
    }
}

TEST_F(RemoteProgressTest, AConfirmedUploadRecordsItsDateAndAFailedOneDoesNot) {
    ASSERT_TRUE(manager->SaveProfileNow(false));
    // A local save alone leaves the upload date empty, so the date set later can only come from
    // the upload.
    EXPECT_FALSE(Record().LastDateRemoteSave.has_value());
    testing_support::TestBackend::Switch refuse;
    // The backend answers the upload with a server error, so the request arrives but is not
    // confirmed.
    refuse.Status = 500;
    backend.SetSwitch("/api/Player/Save", refuse);
    UploadGoesThrough();
    EXPECT_FALSE(Record().LastDateRemoteSave.has_value());

    // With the refusal lifted the same saved text can go out; no new save is needed after a failed
    // upload.
    backend.ClearSwitch("/api/Player/Save");
    ASSERT_TRUE(UploadGoesThrough());
    ASSERT_TRUE(Record().LastDateRemoteSave.has_value());
    EXPECT_EQ(*Record().LastDateRemoteSave, PlayerDataHandler::NowText());
    // The date is kept in two places, the record and the progress service, and both must agree.
    EXPECT_EQ(PlayerProgressService::RemoteProgressSaveDate(), Record().LastDateRemoteSave);
}

}  // namespace
