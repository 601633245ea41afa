/*
 * Checks how a profile gets to and from the store: the encrypted form, the periodic and the
 * immediate save, uploads, unreadable data and the move from older keys. An accepted save takes a
 * snapshot and raises the version at once, so the version numbers show which save reached the
 * store. SaveProfileNow writes before it returns, while SaveProfile leaves the writing to a worker
 * and needs FinishPeriodicSaves or Dispose to complete. Tests of loading put a text straight into
 * the store, reset the handler, bind the services again and call LoadData. A last test covers the
 * small helpers for stored lists and text mixing.
 */
#include <gtest/gtest.h>

#include "engine/crypto/KeyDerivation.h"
#include "engine/json/JsonSerializer.h"
#include "persistence/profile/ProfileTestSupport.h"
#include "persistence/save/ExtensionsEncrypt.h"
#include "persistence/save/SaveUtils.h"

using namespace profile_test;

namespace {

class DataManagerStore : public ProfileTest {
protected:
    // The base fixture must run first: starting a new profile uses the store and the services it
    // sets up. The flag is then raised because saves are refused without it.
    void SetUp() override {
        ProfileTest::SetUp();
        Handler().NewProgressInit(false);
        Handler().IsProgressInit = true;
        Record().CompletedQuests = {"q1"};
    }
    // The version the stored profile holds.
    uint64_t StoredVersion() {
        // Reads the stored text through decryption and parsing without going through the handler,
        // so the record in memory stays as it is. The test for a text comes first in the condition
        // and guards its use.
        std::optional<std::string> text = Data::DataManager::RawLoad();
        PlayerDataHandler::SerializedData data;
        EXPECT_TRUE(text && engine::json::JsonSerializer::ReadWithTypeDefaults(*text, data));
        return data.Version;
    }
    engine::Bytes ShippedKey() {
        // Sixteen bytes make an AES-128 key. The result is used without a check, so the default
        // identifier must give a key.
        return *engine::KeyDerivation::FromIdentifier(Data::GeneralSettings::DefaultApplicationIdentifier, 16);
    }
};

// The same JSON is written twice. Only the IV can make the two stored texts differ, and both must
// still decrypt to the same JSON.
TEST_F(DataManagerStore, StoredFormIsQuotedBase64WithAFreshIvEachWrite) {
    const std::string json = R"({"Version":1,"CompletedQuests":[]})";
    ASSERT_TRUE(Data::DataManager::RawSave(json));
    const std::string first = StoredText();
    ASSERT_TRUE(Data::DataManager::RawSave(json));
    const std::string second = StoredText();

    EXPECT_NE(first, second);
    for (const std::string& stored : {first, second}) {
        EXPECT_EQ(stored.front(), '"');
        EXPECT_EQ(stored.back(), '"');
        // Readable with the key derived from the shipped identifier.
        EXPECT_EQ(Utils::Misc::ExtensionsEncrypt::DecryptAes(stored, ShippedKey()), std::optional<std::string>(json));
    }
    // 35 bytes pad to 48, plus the 16-byte IV: 64 bytes, 88 base64 characters.
    EXPECT_EQ(first.size(), 88u + 2u);
}

TEST_F(DataManagerStore, PlainJsonSaveLoadsAndIsWrittenBackEncrypted) {
    Record().Version = 8;
    PlayerDataHandler::DataForSave data = Handler().PrepareDataForSave();
    std::string plain;
    ASSERT_TRUE(PlayerDataHandler::SaveDataToJsonForSave(data, false, plain));
    // Written straight to the store, past the encryption that RawSave would add.
    store.SetString(PlayerDataHandler::PlayerProgressKey, plain);

    // Drops the record in memory, so the version 8 found below must have been read from the store.
    PlayerDataHandler::ResetInstance();
    Handler().SetServices({&inventory, &heirlooms, &collection, &platform, nullptr});
    ASSERT_TRUE(Handler().LoadData(true));
    EXPECT_EQ(Record().Version, 8u);
    EXPECT_EQ(store.GetString(PlayerDataHandler::FirstLaunchKey), "TRUE");

    ASSERT_TRUE(manager->SaveProfileNow(false));
    // A plain profile would begin with a brace; the quote shows the stored form has changed with
    // the first save, which also raises 8 to 9.
    EXPECT_EQ(StoredText().front(), '"');
    EXPECT_EQ(StoredVersion(), 9u);
}

// An empty store is a normal first start: the load succeeds, the inventory is not reset and
// nothing is set aside. The second pass shows that the first left nothing behind that would read
// as a profile.
TEST_F(DataManagerStore, NothingStoredStartsANewProfileTwice) {
    store.DeleteAll();
    for (int run = 0; run < 2; ++run) {
        PlayerDataHandler::ResetInstance();
        Handler().SetServices({&inventory, &heirlooms, &collection, &platform, nullptr});
        EXPECT_TRUE(Handler().LoadData(true));
        EXPECT_TRUE(Handler().IsProgressInit);
        EXPECT_FALSE(Record().Inventory.has_value());
        // RawLoad gives an empty text, not an empty optional, when there is no profile.
        EXPECT_EQ(Data::DataManager::RawLoad(), std::optional<std::string>(""));
    }
    EXPECT_EQ(inventory.Resets, 0);
    EXPECT_FALSE(store.HasKey(PlayerDataHandler::UnreadableProgressKey));
}

TEST_F(DataManagerStore, UnreadableProfileIsKeptAsideAndAFreshOneStarts) {
    ASSERT_TRUE(manager->SaveProfileNow(false));
    const std::string good = StoredText();
    std::string flipped = good;
    // Picks a different letter whatever stands there, so the text is certain to change.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    // Encrypted with the right key, so it decrypts well and fails only later, as an array where a
    // profile object is expected.
    const std::string notAProfile = Utils::Misc::ExtensionsEncrypt::EncryptAes("[1,2]", ShippedKey());
    // Half the text with the closing quote put back, so it is still quoted like a complete one.
    const std::string truncated = good.substr(0, good.size() / 2) + "\"";
    // Well formed, but no date is that long: it once overflowed the stack at every start.
    Record().LastDateRemoteSave = std::string(200000, '7');
    ASSERT_TRUE(manager->SaveProfileNow(false));
    const std::string longDate = StoredText();
    // The long date is needed in one stored text only and must not stay in the record.
    Record().LastDateRemoteSave.reset();

    // "garbage" has to stay last: the check after the loop expects it to be the text still kept
    // aside.
    for (const std::string& corrupt : {flipped, notAProfile, truncated, longDate, std::string("garbage")}) {
        SCOPED_TRACE(corrupt);
        // Also removes the copy kept aside in the previous pass; otherwise this one would go under
        // a numbered key.
        store.DeleteAll();
        store.SetString(PlayerDataHandler::PlayerProgressKey, corrupt);
        PlayerDataHandler::ResetInstance();
        Handler().SetServices({&inventory, &heirlooms, &collection, &platform, nullptr});
        inventory.Resets = 0;

        LogCapture log;
        // False reports that the stored profile was lost, even though a fresh one has started and
        // the game can go on.
        EXPECT_FALSE(Handler().LoadData(true));
        EXPECT_EQ(store.GetString(PlayerDataHandler::UnreadableProgressKey), corrupt);
        EXPECT_EQ(log.Count("kept under PLAYER_PROGRESS_UNREADABLE"), 1);
        // The log may say that a profile was set aside, but must not carry its content.
        EXPECT_FALSE(log.Contains(corrupt));
        EXPECT_EQ(inventory.Resets, 1);
        EXPECT_TRUE(Record().StartIntro);
        // The unreadable text is gone from the normal key, so the next start does not stumble over
        // it again.
        EXPECT_EQ(Data::DataManager::RawLoad(), std::optional<std::string>(""));
    }

    // A second unreadable profile does not replace the first one kept.
    store.SetString(PlayerDataHandler::PlayerProgressKey, "other garbage");
    // The store is not cleared here, so "garbage" is still kept aside and the new text has to move
    // on to the key ending in "_2".
    EXPECT_FALSE(Handler().LoadData(true));
    EXPECT_EQ(store.GetString(PlayerDataHandler::UnreadableProgressKey), "garbage");
    EXPECT_EQ(store.GetString(std::string(PlayerDataHandler::UnreadableProgressKey) + "_2"), "other garbage");
}

TEST_F(DataManagerStore, LaterSnapshotWinsOverAPendingPeriodicSave) {
    Record().Version = 10;
    // The version rises from 10 to 11 here, in the call, and not when the worker writes.
    manager->SaveProfile(false);  // snapshot of version 11, pending
    ASSERT_TRUE(manager->SaveProfileNow(false));  // version 12, written now
    EXPECT_EQ(StoredVersion(), 12u);
    // The older save finishes after the newer one was written; if it still wrote its text, the
    // stored version would fall back to 11.
    FinishPeriodicSaves();
    EXPECT_EQ(StoredVersion(), 12u);
    EXPECT_FALSE(manager->HasPendingSave());

    // Of two periodic saves only the newer text is written.
    manager->SaveProfile(false);
    manager->SaveProfile(false);
    FinishPeriodicSaves();
    // The two saves took 13 and 14; 13 gives way to the newer one.
    EXPECT_EQ(StoredVersion(), 14u);

    // The upload a replaced save was to carry goes out once, with the newer text.
    manager->SaveProfile(true);
    // This save asks for no upload itself but replaces one that did, so it has to take that
    // request over.
    manager->SaveProfile(false);
    FinishPeriodicSaves();
    ASSERT_EQ(upload.Sent.size(), 1u);
    // The calls took 15 and 16. The comma in the searched text keeps a longer number such as 160
    // from matching.
    EXPECT_NE(upload.Sent[0].find("\"Version\":16,"), std::string::npos);
}

TEST_F(DataManagerStore, DisposeWaitsForAPeriodicSaveInFlight) {
    Record().Version = 20;
    manager->SaveProfile(false);
    // Dispose has to finish the job by itself, as nothing here drains the main-thread queue.
    manager->Dispose();  // no frame runs between: the worker's write must still land
    EXPECT_EQ(StoredVersion(), 21u);
    EXPECT_FALSE(manager->HasPendingSave());
    // The text kept for uploads must be brought up to date too, not just the store. An absent text
    // is read as empty, so the check fails cleanly.
    EXPECT_NE(manager->PrefsProgressCache().value_or("").find("\"Version\":21,"), std::string::npos);
}

TEST_F(DataManagerStore, UploadsSendTheLastSavedText) {
    // Starts as true, so a false afterwards proves that the callback was called and not skipped.
    bool answer = true;
    manager->SendProgressToServer([&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);  // nothing saved in this run
    EXPECT_TRUE(upload.Sent.empty());

    manager->SaveProfile(true);
    // The upload waits until the save has been finished on the main thread; asking for it does not
    // send anything yet.
    EXPECT_TRUE(upload.Sent.empty());
    FinishPeriodicSaves();
    ASSERT_EQ(upload.Sent.size(), 1u);
    EXPECT_EQ(upload.Sent[0], manager->PrefsProgressCache());
    // The server gets the plain JSON, not the encrypted form in the store.
    EXPECT_EQ(upload.Sent[0].front(), '{');

    // While a profile choice is pending both ways out are shut: the upload answers no and the save
    // is refused, so the count of sent texts stays at 1.
    Data::DataManager::IsLoadingProgress = true;
    manager->SendProgressToServer([&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    EXPECT_FALSE(manager->SaveProfileNow(true));
    Data::DataManager::IsLoadingProgress = false;
    EXPECT_EQ(upload.Sent.size(), 1u);
}

TEST_F(DataManagerStore, GateRefusesWithoutRaisingTheVersion) {
    Data::DebugSettings disabled;
    ASSERT_TRUE(engine::json::JsonSerializer::Populate(R"({"_disableSavingPlayerData":true})", disabled));
    // A second manager on the same store and pool that differs in its debug settings, so the
    // refusal can only come from them.
    Data::DataManager blocked(&upload, nullptr, &disabled, settings, &pool);
    Record().Version = 5;
    EXPECT_FALSE(blocked.SaveProfileNow(false));

    Handler().IsProgressInit = false;
    EXPECT_FALSE(manager->SaveProfileNow(false));
    // The periodic save returns nothing, so its refusal shows only in the unchanged version and
    // the missing pending save below.
    manager->SaveProfile(false);
    Handler().IsProgressInit = true;

    // The services are bound again without heirlooms. A save made now would lack them, so it must
    // be refused.
    Handler().SetServices({&inventory, nullptr, &collection, &platform, nullptr});
    EXPECT_FALSE(manager->SaveProfileNow(false));  // heirlooms not ready
    // Still 5 after all the refusals: the conditions are checked before the version is raised.
    EXPECT_EQ(Record().Version, 5u);
    EXPECT_FALSE(manager->HasPendingSave());
}

TEST_F(DataManagerStore, ASaveThatCannotBeWrittenKeepsTheStoredCopy) {
    ASSERT_TRUE(manager->SaveProfileNow(false));
    const std::string before = StoredText();
    // Makes the inventory snapshot fail when it is turned into JSON, after the save has already
    // been let through.
    inventory.FailWrite = true;
    EXPECT_FALSE(manager->SaveProfileNow(false));
    // The same failure on the worker's path, where no return value reports it; only the stored
    // text can show it did no harm.
    manager->SaveProfile(false);
    FinishPeriodicSaves();
    // Cleared so that the number below is the sole cause of the next failure.
    inventory.FailWrite = false;
    // JSON has no way to write NaN, so the text cannot be made and the save must stop before it
    // reaches the store.
    Record().TotalKnowledgeSpent = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(manager->SaveProfileNow(false));
    EXPECT_EQ(StoredText(), before);
}

// Sets up a store holding profiles only under old keys. Such a key is a file path with a number in
// its install folder, and the number can differ between the key and the current path.
class DataManagerMigration : public DataManagerStore {
protected:
    static constexpr const char* Path = "/data/app/com.tessel.brambleholt-2/base/PlayerDataHandler.json";
    static std::string KeyFor(int n) {
        return "/data/app/com.tessel.brambleholt-" + std::to_string(n) + "/base/PlayerDataHandler.json";
    }
    void SetUp() override {
        DataManagerStore::SetUp();
        // Empties the store after the base set-up, so a test finds just the old keys it writes
        // itself.
        store.DeleteAll();
        Handler().SetOldConfigPath(Path);
    }
};

TEST_F(DataManagerMigration, LongestOldTextIsMovedAndTheOldKeysStay) {
    Record().Version = 77;
    PlayerDataHandler::DataForSave data = Handler().PrepareDataForSave();
    std::string profile;
    ASSERT_TRUE(PlayerDataHandler::SaveDataToJsonForSave(data, false, profile));
    // The three texts differ in length: two characters, a whole profile and seven characters. The
    // profile wins by length, not by its place or content.
    store.SetString(KeyFor(1), "{}");
    store.SetString(KeyFor(2), profile);
    store.SetString(KeyFor(3), "{\"a\":1}");

    PlayerDataHandler::ResetInstance();
    Handler().SetServices({&inventory, &heirlooms, &collection, &platform, nullptr});
    // Set again because the reset made a new handler, which does not know the path given in SetUp.
    Handler().SetOldConfigPath(Path);
    LogCapture log;
    EXPECT_TRUE(Handler().LoadData(true));
    EXPECT_EQ(Record().Version, 77u);
    EXPECT_EQ(log.Count(", idx:2"), 1);
    EXPECT_TRUE(store.HasKey(KeyFor(2)));
    // The profile now reads from the current key as well, unchanged, while its old key still
    // exists.
    EXPECT_EQ(Data::DataManager::RawLoad(), std::optional<std::string>(profile));
}

TEST_F(DataManagerMigration, ProbingEdges) {
    std::string report;
    // Only 25 present: probing stops at the first missing number past 20.
    store.SetString(KeyFor(25), "x");
    // Gaps up to 20 are passed over, but 21 is missing as well, so the search ends there and never
    // reaches 25.
    EXPECT_FALSE(PlayerDataHandler::FindOldProgressKey(Path, "com.tessel.brambleholt", &report));

    // 1 to 24 present: all are probed (25 numbers tried), the last longest wins.
    store.DeleteKey(KeyFor(25));
    // All 24 texts are three characters long, so the choice between them is a pure tie.
    for (int n = 1; n <= 24; ++n) store.SetString(KeyFor(n), "abc");
    EXPECT_EQ(PlayerDataHandler::FindOldProgressKey(Path, "com.tessel.brambleholt", &report), KeyFor(25 - 1));
    // The report gives the length, the numbers tried and the winner: 3 characters, 25 tries
    // counting the missing one that ended the search, and number 24.
    EXPECT_NE(report.find("get progress: 3 of 25, idx:24"), std::string::npos);

    // An install folder numbered 12 is 12, not 1 followed by "2".
    store.DeleteAll();
    store.SetString(KeyFor(7), "seven");
    // The whole number is swapped, so 12 turns into 7. Swapping just the first digit would ask for
    // folder 72 and find nothing.
    EXPECT_EQ(PlayerDataHandler::FindOldProgressKey(KeyFor(12), "com.tessel.brambleholt"), KeyFor(7));

    // Without the identifier in the path there is no number to vary, so no key is given.
    EXPECT_FALSE(PlayerDataHandler::FindOldProgressKey("/data/app/other.game-1/x.json", "com.tessel.brambleholt"));
}

}  // namespace

namespace {

TEST_F(DataManagerStore, SaveUtilsKeepsListsUnderAKey) {
    // The second entry has one field more than the first, so the entries need not share the same
    // keys.
    const std::vector<std::map<std::string, std::string>> events = {{{"name", "start"}}, {{"name", "buy"}, {"id", "7"}}};
    ASSERT_TRUE(Utils::SaveUtils::SaveObjects(events, "NetworkEvents"));
    using Event = std::map<std::string, std::string>;
    EXPECT_EQ(Utils::SaveUtils::LoadObjects<Event>("NetworkEvents"), events);

    // An unreadable value reads as no objects and stays stored.
    store.SetString("NetworkEvents", "[{\"name\":");
    EXPECT_TRUE(Utils::SaveUtils::LoadObjects<Event>("NetworkEvents").empty());
    EXPECT_TRUE(store.HasKey("NetworkEvents"));
    // Removing the value takes this explicit call; the failed read above left it in place.
    Utils::SaveUtils::ClearData("NetworkEvents");
    EXPECT_FALSE(store.HasKey("NetworkEvents"));

    // A string loses its quotes, while other values keep their JSON spelling: the number 2 becomes
    // "2" and the array becomes "[1]".
    EXPECT_EQ(Utils::SaveUtils::ConvertJsonToDictionary(R"({"a":"x","b":2,"c":[1]})"),
              (std::map<std::string, std::string>{{"a", "x"}, {"b", "2"}, {"c", "[1]"}}));
    const std::string mixed = Utils::Misc::ExtensionsEncrypt::EncryptDecryptByXor("profile", "key");
    // XOR with the same key undoes itself, so one function serves both directions.
    EXPECT_EQ(Utils::Misc::ExtensionsEncrypt::EncryptDecryptByXor(mixed, "key"), "profile");
    EXPECT_EQ(Utils::Misc::ExtensionsEncrypt::EncryptDecryptByXor("", "key"), "");
}

}  // namespace
