#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/inventory/InventoryBridgeServices.h"
#include "framework/singletons/PlainSingleton.h"
#include "framework/time/ITimerProfile.h"
#include "persistence/profile/PlayerData.h"
#include "persistence/profile/ProfileServices.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// Owns the current profile: starts it fresh, snapshots it for a save, writes
// and reads its JSON. Main thread only, except SaveDataToJsonForSave, which
// reads nothing but the snapshot it is given.
class PlayerDataHandler : public PlainSingleton<PlayerDataHandler>, public ITimerProfile, public IInventoryProfile {
public:
    static constexpr const char* StartLanguageId = "StartingLanguageCode";
    static constexpr const char* PlayerProgressKey = "PLAYER_PROGRESS";
    // An unreadable stored profile is kept here (then _2, _3, ...) before a
    // fresh one takes its place.
    static constexpr const char* UnreadableProgressKey = "PLAYER_PROGRESS_UNREADABLE";
    static constexpr const char* FirstLaunchKey = "First Launch";

    // The saved form: every member of the field list (ProfileFields.h).
    class SerializedData {
    public:
        BRAMBLEHOLT_PROFILE_FIELDS(BRAMBLEHOLT_PROFILE_MEMBER, BRAMBLEHOLT_PROFILE_MEMBER)

        static void Describe(engine::reflect::TypeBuilder<SerializedData>& type);
    };

    // A main-thread snapshot: copies only, so the JSON can be built anywhere.
    class DataForSave {
    public:
        SerializedData serializedData;
        std::shared_ptr<const Data::IInventorySnapshot> inventoryKeeperItems;
    };

    class DataForThread {
    public:
        DataForSave dataforSave;
        std::function<void(std::string)> resultCallBack;
    };

    // The services the profile reads at save time and fills at load time.
    // Each may be null: its part is then taken from the record as it stands
    // (inventory, heirlooms) or left at its neutral value.
    struct ProfileBindings {
        Data::IProfileInventory* Inventory = nullptr;
        Data::IProfileHeirlooms* Heirlooms = nullptr;
        Data::IGameDataCollection* Collection = nullptr;
        Data::IProfilePlatform* Platform = nullptr;
        Data::IPlayerDataEvents* Events = nullptr;
    };

    PlayerDataHandler();
    ~PlayerDataHandler() override;

    void SetServices(const ProfileBindings& services) { services_ = services; }
    const ProfileBindings& GetServices() const { return services_; }

    Data::PlayerData& PlayerData() { return *_playerData; }
    const std::shared_ptr<Data::PlayerData>& PlayerDataPtr() const { return _playerData; }

    void NewProgressInit(bool needInitInventory);
    DataForSave PrepareDataForSave();
    // Fills the snapshot's Inventory in place and writes the profile JSON.
    // False, with the reason logged and out untouched, when it cannot be
    // written (a row or member holding NaN): a save must then keep the old copy.
    static bool SaveDataToJsonForSave(DataForSave& dataForSave, bool savetoserver, std::string& out);
    bool LoadAllProgressFromJson(const std::string& json);
    bool LoadFromJson(const std::string& json);
    static std::optional<std::string> GetDateFieldFromJson(const std::string& json);
    // A profile text (a server copy) read into a record of its own; the
    // current record is not touched. Null when the text is not a profile.
    std::shared_ptr<Data::PlayerData> ReadProfileRecord(const std::string& json) const;

    bool IsFirstLaunch() const;

    void AddQuestCompleteEvent(const std::string& questId) override;
    void AddQuestCollectionEvent(const std::string& questId);
    void InstallEvent();
    void AddHCPurchaseEvent(const std::string& type, float ammount, const std::string& name);
    void AddInGamePurchaseEvent(const Data::PurchaseEventKeeper& purchase);
    // isException: the stack trace is kept. The record goes nowhere.
    Data::LogData AddInnerApplicationLog(const std::string& condition, const std::string& stackTrace,
                                         const std::string& logType, bool isException);
    // 1-based position of the last largest value; 0 for an empty list.
    static int32_t MaxArr(const std::vector<int32_t>& values);

    // The start-up load (local) or the load of the chosen server copy.
    bool LoadData(bool isLocalProgress);
    // "<streaming assets>/PlayerDataHandler.json" unless set (tests).
    std::string OldConfigPath() const;
    void SetOldConfigPath(std::string path) { oldConfigPath = std::move(path); }
    // The preferences key of the older install layout that holds the
    // longest text, or nothing; report gets the line to log.
    static std::optional<std::string> FindOldProgressKey(const std::string& oldConfigPath,
                                                         const std::string& applicationIdentifier,
                                                         std::string* report = nullptr);

    // Held here until the session controller owns them.
    bool IsProgressInit = false;
    std::string LocalProgressLoaded;
    // The date of the last upload as the loaded text recorded it.
    std::optional<std::string> RemoteProgressSaveDate;
    // The chosen server copy for LoadData(false).
    std::optional<std::string> PlayerRemoteProgressJson;

    // ITimerProfile
    bool GetFirstLaunchPrefs() const override { return _playerData->FirstLaunchPrefs; }
    void SetFirstLaunchPrefs(bool value) override { _playerData->FirstLaunchPrefs = value; }
    int64_t GetShutdownTimeStamp() const override { return _playerData->ShutdownTimeStamp; }
    void SetShutdownTimeStamp(int64_t value) override { _playerData->ShutdownTimeStamp = value; }

    // IInventoryProfile
    void AddTotalKnowledgeSpent(float amount) override { _playerData->TotalKnowledgeSpent += amount; }
    const std::vector<std::string>* CompletedQuests() override { return &_playerData->CompletedQuests; }

    // Today's date at midnight and now, as date texts.
    static std::string NowText();
    static std::string TodayText();

private:
    // Parses a profile text into a new record; false when it is not one.
    bool ParseProfile(const std::string& json, SerializedData& out, bool logFailure) const;
    Data::PlayerData ApplySerialized(const SerializedData& parsed) const;
    bool LoadHeirlooms(const std::vector<Services::CollectionPlayerData::HeirloomData>& records,
                       const Data::SlotMap& slots, bool checkOnly, std::string& error);
    void KeepUnreadableProgress();
    void MigrateOldProgress();

    std::shared_ptr<Data::PlayerData> _playerData;
    ProfileBindings services_;
    std::optional<std::string> oldConfigPath;
};
