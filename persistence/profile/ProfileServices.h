#pragma once

#include <memory>
#include <string>
#include <vector>

#include "persistence/profile/PlayerData.h"

namespace Data {

// A copy of the inventory rows taken on the main thread; ToJson may then run
// on a worker, since it reads only the copy.
class IInventorySnapshot {
public:
    virtual ~IInventorySnapshot() = default;
    // The keeper JSON text of the copied rows; false (out untouched) when a
    // row cannot be written.
    virtual bool ToJson(std::string& out) const = 0;
};

// What the profile needs of the player's inventory.
class IProfileInventory {
public:
    virtual ~IProfileInventory() = default;
    virtual float GetCountOf(const std::string& id) = 0;
    virtual std::shared_ptr<const IInventorySnapshot> Snapshot() = 0;
    // Replaces the inventory from keeper JSON, or leaves it as it was and
    // answers false.
    virtual bool LoadFromJson(const std::string& json) = 0;
    // Empties the inventory and fills it with every resource's start count
    // and maximum, plus the first heirloom slot.
    virtual void ResetToStart() = 0;
};

// The heirloom repository and slot service, as the profile saves and loads them.
class IProfileHeirlooms {
public:
    virtual ~IProfileHeirlooms() = default;
    virtual std::vector<Services::CollectionPlayerData::HeirloomData> GetSaveData() = 0;
    virtual SlotMap GetSlotSaveData() = 0;
    // Checks that every record can be made into a model (known effect ids,
    // no repeated effect type); the reason in error when not.
    virtual bool CanLoad(const std::vector<Services::CollectionPlayerData::HeirloomData>& records,
                         std::string& error) = 0;
    // Replaces the repository and the slot map (cleared first). Only called
    // with records CanLoad accepted.
    virtual void Load(const std::vector<Services::CollectionPlayerData::HeirloomData>& records,
                      const SlotMap& slots) = 0;
};

// The statistics collected afresh at every save.
class IGameDataCollection {
public:
    virtual ~IGameDataCollection() = default;
    virtual std::vector<std::string> GetAllResearchedTechs() = 0;
    virtual CountMap GetBoughtBuildings() = 0;
    virtual CountMap GetBoughtFacilities() = 0;
    virtual CountMap GetCurrentRawRecources() = 0;
    virtual CountMap GetCurrentCraftRecources() = 0;
    virtual std::string GetGooglePlusID() = 0;
};

// Device and start-up facts a new profile and every save take.
class IProfilePlatform {
public:
    virtual ~IProfilePlatform() = default;
    // Logs a player in: never log it in full.
    virtual std::string DeviceId() = 0;
    virtual std::string DeviceModel() = 0;
    virtual ::DeviceType GetDeviceType() = 0;
    // The text of the localization row StartingLanguageCode.
    virtual std::string StartLanguage() = 0;
};

// The backend reports the profile's operations send.
class IPlayerDataEvents {
public:
    virtual ~IPlayerDataEvents() = default;
    virtual void SendQuestCompleteEvent(const std::string& questId) = 0;
    virtual void SendQuestCollectionEvent(const std::string& questId) = 0;
    virtual void SendInstallEvent() = 0;
    virtual void SendPurchaseKeeperEvent(const PurchaseEventKeeper& purchase) = 0;
};

}  // namespace Data
