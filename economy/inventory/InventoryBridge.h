#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "economy/inventory/InventoryKeeper.h"
#include "engine/core/DateTime.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "framework/effects/IEffectInventory.h"
#include "framework/formula/IInventoryCounts.h"
#include "framework/keepers/KeeperEvent.h"
#include "framework/singletons/PlainSingleton.h"

class IInventoryProfile;
class IInventoryTracking;
class IInventorySounds;
class IInventoryProduction;

// The facade through which the game reads and changes the inventory: the
// keeper's operations plus the side effects every ordinary add must have.
// Formulas, effects and rules read and change the inventory through it too
// (it binds itself for them when made). Main thread only.
class InventoryBridge : public PlainSingleton<InventoryBridge>,
                        public MathParserTK::IInventoryCounts,
                        public IEffectInventory {
public:
    using ItemPtr = InventoryKeeper::ItemPtr;
    using ItemList = InventoryKeeper::ItemList;
    using Dates = std::vector<engine::DateTime>;

    explicit InventoryBridge(Token);
    ~InventoryBridge() override;

    // Later layers; each may be null (its side effect is then skipped).
    void SetProfile(IInventoryProfile* profile) { this->profile = profile; }
    void SetTracking(IInventoryTracking* tracking) { this->tracking = tracking; }
    void SetSounds(IInventorySounds* sounds) { this->sounds = sounds; }
    void SetProduction(IInventoryProduction* production) { this->production = production; }

    // Set by the quest tab button; run when "!library" or "!castle" is added to.
    std::function<void()> PossibleQuestButtonChange;
    // Raised after the inventory is cleared.
    KeeperEvent<> clearInventoryKeepersEvent;
    // Pushed at the end of a legacy reset.
    engine::Subject<engine::Unit> OnChangeAll;

    // Reads.
    float GetCountOf(const std::string& id) override;
    float GetMaxCountOf(const std::string& id) const;
    float GetClearMaxCountOf(const std::string& id) override;
    float GetCountOfByTag(const std::string& tag) const;
    ItemList GetAllByTag(const std::string& tag) const;
    ItemPtr GetById(const std::string& id) const;
    InventoryKeeper::Iterator begin() const;
    InventoryKeeper::Iterator end() const;
    bool IsActive(const std::string& id) const;
    bool isPresentAndActive(const std::string& id) const;
    const InventoryKeeper::CollectedModificators& GetCollectedModificators() const;
    uint64_t GetCollectedModificatorsVersion() const;
    KeeperItemEvent& OnAddItem();
    KeeperItemEvent& OnBoughtItem();
    KeeperItemEvent& OnDeleteItem();
    bool IsFountainBuy() const;

    // Changes.
    void AddToInventory(const std::string& id, float count, const Dates* expirationDates);
    void AddToInventoryIfNotExist(const std::string& id, float count, const Dates* expirationDates);
    // A plain keeper add of -count, without side effects.
    void Subtract(const std::string& id, float count);
    void Remove(const std::string& id);
    void Clear();
    void DefaultAddMaxCount(const std::string& id, float count, bool bonus);
    void AddDepotBonus();
    void AddDepotBonuses();
    void CheckStorageBonuses(float value);
    // Switches an owned modification ("house" or "!house") on or off and
    // applies its on- or off-effects; a switch to the state it already has
    // does nothing.
    void SetActive(const std::string& modificationId, bool active);
    void BeginUpdate();
    void EndUpdate();
    void ValidateMaxCounts();
    void CheckCompletedQuests();
    void CheckLeaderMaxCountBonus(const std::string& modificationId, float multiplier);
    void SaveLeaderBonus(const std::string& targetId, float amount);
    void SaveLeaderMaxCountBonus(const std::string& targetId, float amount);
    void ClearLeaderDictionary() { _leaderBonusesDictionary.clear(); }
    void ClearLeaderMaxCountDictionary() { _leaderMaxCountBonusesDictionary.clear(); }
    const std::map<std::string, float>& GetSavedLeaderDictionary() const { return _leaderBonusesDictionary; }
    const std::map<std::string, float>& GetSavedLeaderMaxCountDictionary() const {
        return _leaderMaxCountBonusesDictionary;
    }
    std::string SaveDataToJson() const;
    std::string SaveDataToJson(const std::string& ignored) const;

    // IEffectInventory
    std::optional<float> FindCountOf(const std::string& id) override;
    void AddToInventory(const std::string& id, float amount) override;
    const EffectResults* LastProductionResults() override;

protected:
    void OnInit() override;

private:
    InventoryKeeper& keeper() const { return InventoryKeeper::Instance(); }

    std::map<std::string, float> _leaderMaxCountBonusesDictionary;
    std::map<std::string, float> _leaderBonusesDictionary;

    IInventoryProfile* profile = nullptr;
    IInventoryTracking* tracking = nullptr;
    IInventorySounds* sounds = nullptr;
    IInventoryProduction* production = nullptr;
};
