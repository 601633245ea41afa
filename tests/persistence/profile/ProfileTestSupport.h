#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Threads.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "fixtures/TempDir.h"
#include "framework/config/DebugSettings.h"
#include "framework/config/GeneralSettingsRegistry.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "persistence/save/DataManager.h"

namespace profile_test {

// Counts and a canned keeper text; a load keeps the text it was given.
class FakeInventory final : public Data::IProfileInventory {
public:
    std::map<std::string, float> Counts;
    std::string Json = R"({"Type":"InventoryKeeper","Items":{"gold":{"Items":[{"Id":"gold","Count":12.5}]}}})";
    bool FailWrite = false;
    int Loads = 0;
    int Resets = 0;

    // An id that was never set counts as 0, so a test fills in only the items it cares about.
    float GetCountOf(const std::string& id) override {
        auto it = Counts.find(id);
        return it == Counts.end() ? 0.0f : it->second;
    }
    // The copy takes the text and the failure flag as they are now. Setting FailWrite later does
    // not affect a snapshot already taken.
    std::shared_ptr<const Data::IInventorySnapshot> Snapshot() override {
        return std::make_shared<Copy>(Json, FailWrite);
    }
    bool LoadFromJson(const std::string& json) override {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. Leading blanks or another key order are refused, and a refusal leaves Json
        // and Loads as they were.
        if (json.rfind(R"({"Type":"InventoryKeeper")", 0) != 0) return false;
        Json = json;
        ++Loads;
        return true;
    }
    // Replaces the counts with five gold but leaves Json alone, so a snapshot after a reset still
    // gives the earlier text.
    void ResetToStart() override {
        ++Resets;
        Counts = {{"gold", 5}};
    }

private:
    class Copy final : public Data::IInventorySnapshot {
    public:
        Copy(std::string json, bool fail) : json(std::move(json)), fail(fail) {}
        // On failure the output text is left untouched; the caller has only the return value to go
        // by.
        bool ToJson(std::string& out) const override {
            if (fail) return false;
            out = json;
            return true;
        }

    private:
        std::string json;
        bool fail;
    };
};

// Records with effect id "unknown" cannot be loaded.
class FakeHeirlooms final : public Data::IProfileHeirlooms {
public:
    std::vector<Services::CollectionPlayerData::HeirloomData> Records;
    Data::SlotMap Slots;
    int Loads = 0;

    std::vector<Services::CollectionPlayerData::HeirloomData> GetSaveData() override { return Records; }
    Data::SlotMap GetSlotSaveData() override { return Slots; }
    // Stops at the first bad effect and names it in the error. It changes nothing, so a refused
    // load can leave the present heirlooms in place.
    bool CanLoad(const std::vector<Services::CollectionPlayerData::HeirloomData>& records, std::string& error) override {
        for (const auto& r : records)
            for (const auto& e : r.Effects)
                if (e == "unknown") {
                    error = "unknown heirloom effect " + e;
                    return false;
                }
        return true;
    }
    // Takes the records without checking them; CanLoad is the separate step for that.
    void Load(const std::vector<Services::CollectionPlayerData::HeirloomData>& records,
              const Data::SlotMap& slots) override {
        Records = records;
        Slots = slots;
        ++Loads;
    }
};

// Each getter returns its field by value, so a change to a field shows up at the next call and not
// in data already fetched.
class FakeCollection final : public Data::IGameDataCollection {
public:
    std::vector<std::string> Techs;
    Data::CountMap Buildings, Facilities, Raw, Crafted;
    std::string GoogleId = "none";

    std::vector<std::string> GetAllResearchedTechs() override { return Techs; }
    Data::CountMap GetBoughtBuildings() override { return Buildings; }
    Data::CountMap GetBoughtFacilities() override { return Facilities; }
    Data::CountMap GetCurrentRawRecources() override { return Raw; }
    Data::CountMap GetCurrentCraftRecources() override { return Crafted; }
    std::string GetGooglePlusID() override { return GoogleId; }
};

// Fixed answers keep the device part of a profile equal on each machine that runs the tests.
class FakePlatform final : public Data::IProfilePlatform {
public:
    std::string DeviceId() override { return "device-0001"; }
    std::string DeviceModel() override { return "Bench 9"; }
    ::DeviceType GetDeviceType() override { return ::DeviceType::Desktop; }
    std::string StartLanguage() override { return "English"; }
};

class FakeUpload final : public Data::IProfileUploadService {
public:
    std::vector<std::string> Sent;
    // The text is stored first and the callback then runs before this call returns, always with
    // success. A caller must therefore cope with being answered inside its own call.
    void SendPlayerData(const std::string& profileJson, std::function<void(bool)> callback) override {
        Sent.push_back(profileJson);
        if (callback) callback(true);
    }
};

// Lines logged while it lives.
class LogCapture {
public:
    // The listener keeps a pointer to this object, so the object must stay where it was built
    // until the destructor removes the listener.
    LogCapture() {
        id = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& line) {
            Lines.push_back({level, line});
        });
    }
    ~LogCapture() { engine::Debug::RemoveListener(id); }
    // Counts lines, not occurrences: a line holding the part twice adds one.
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : Lines)
            if (l.second.find(part) != std::string::npos) ++n;
        return n;
    }
    bool Contains(const std::string& part) const { return Count(part) > 0; }
    std::vector<std::pair<engine::LogLevel, std::string>> Lines;

private:
    int id = 0;
};

// Binary mode keeps the line ends inside the file as stored. Line ends at the very end are cut, so
// the text compares equal to JSON written without one. A file that cannot be opened gives an empty
// text.
inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(BRAMBLEHOLT_SOURCE_DIR) + "/tests/fixtures/profile/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// A manual clock at 2026-03-04 05:06:07 UTC (local = UTC), a store in a
// temporary folder, a fresh handler bound to the fakes, and a DataManager.
class ProfileTest : public ::testing::Test {
protected:
    // Clock, main thread and store go in before the handler and the manager, which work through
    // these process-wide settings.
    void SetUp() override {
        clock.SetUtcNowMilliseconds(1772600767000LL);
        engine::Time::SetCurrent(&clock);
        engine::MainThread::BindToCurrentThread();
        ASSERT_TRUE(store.Open(folder.Path()));
        engine::PlayerPrefs::SetStore(&store);
        PlayerDataHandler::ResetInstance();
        Handler().SetServices({&inventory, &heirlooms, &collection, &platform, nullptr});
        // The flag is static and outlives a test. Left true by an earlier one, it would make saves
        // and uploads refuse here.
        Data::DataManager::IsLoadingProgress = false;
        manager = std::make_unique<Data::DataManager>(&upload, nullptr, nullptr, settings, &pool);
    }
    // The manager goes first, while the pool and the store it uses still exist. The pool is then
    // idle before the main-thread queue is cleared, so no worker can post into it afterwards. The
    // store and clock pointers are reset last because both objects are members of this fixture.
    void TearDown() override {
        manager.reset();
        pool.WaitIdle();
        engine::MainThread::Clear();
        PlayerDataHandler::ResetInstance();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Time::SetCurrent(nullptr);
    }
    // Looks the instance up on each call, so the helper also serves tests that call ResetInstance
    // halfway.
    static PlayerDataHandler& Handler() { return PlayerDataHandler::Instance(); }
    static Data::PlayerData& Record() { return Handler().PlayerData(); }
    // Waits for the worker, then runs what it posted.
    void FinishPeriodicSaves() {
        // Waiting must come before draining: run the other way round, a job still on the worker
        // could post its result after the queue was emptied.
        pool.WaitIdle();
        engine::MainThread::Drain();
    }
    // The raw text under the progress key, still in its encrypted form after a normal save; empty
    // when nothing is stored.
    std::string StoredText() { return store.GetString(PlayerDataHandler::PlayerProgressKey, ""); }

    engine::ManualClock clock;
    // Declared before the store, so the folder is destroyed after the store that was opened in it.
    testing_support::TempDir folder{"profile-test"};
    engine::PlayerPrefsStore store;
    // A single worker means that two save jobs cannot write at the same time.
    engine::WorkerPool pool{1};
    FakeInventory inventory;
    FakeHeirlooms heirlooms;
    FakeCollection collection;
    FakePlatform platform;
    FakeUpload upload;
    Data::GeneralSettings settings;
    // Declared last and so destroyed first, as it holds pointers to the upload service and the
    // pool above.
    std::unique_ptr<Data::DataManager> manager;
};

}  // namespace profile_test
