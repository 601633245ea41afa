#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/effects/EffectResults.h"

class InventoryItem;
class HeirloomRepository;
namespace engine::di {
class SignalBus;
}

// What a legacy reset reaches beyond the model: the tab bar, the sound, the
// tutorial, the session's last start-up step and the profile. Bound by the
// game; any call may be absent in a test.
class ILegacySession {
public:
    virtual ~ILegacySession() = default;
    virtual void UpdateActiveTabs() = 0;
    virtual void PrestigeResetButtons() = 0;
    virtual void MoveToQuestWindow() = 0;
    virtual void PlayPrestigeSound() = 0;
    virtual void DisableTutorial() = 0;
    virtual void VeryLateInit() = 0;
    virtual void CheckQuestWindow() = 0;
    virtual void SetPrestigeGained() = 0;
    virtual void AddHCPurchaseEvent(const std::string& type, float amount) = 0;
};

// The legacy reset: the kingdom restarts on a new continent from its starting
// resources, keeping diamonds, shards, legacy, quests, heirloom slots, boosts
// and heirlooms, and gains legacy; every owned legacy bonus level is applied
// again. A fresh instance serves each use.
class ExploreNewContinent {
public:
    using ItemPtr = std::shared_ptr<InventoryItem>;

    struct LegacyEffects {
        float legacy = 0;
        float restarts = 0;
        std::vector<ItemPtr> legacyItems;
        std::shared_ptr<EffectResults> effectResults;
    };

    explicit ExploreNewContinent(ILegacySession* session = nullptr) : session(session) {}

    // The legacy a reset would give now.
    float GetLegacyCount();
    void Explore(engine::di::SignalBus& signalBus, HeirloomRepository& heirloomRepository);
    void AddLegacyWithoutRestart();
    LegacyEffects GetLegacyEffects() const;

    void NewWorld();
    void AddLegacyResources(const LegacyEffects& effects, float currentRestart, bool withRestart);
    void ResetResources(const std::vector<ItemPtr>& questItems);
    // Saved items go back as they were: a row made again by the fresh start is replaced.
    void AddQuests(const std::vector<ItemPtr>& quests) { PutBack(quests); }
    void AddHeirloomSlots(const std::vector<ItemPtr>& slots) { PutBack(slots); }
    void UpdateNewWorld();
    void UpdateTabsAfterRestart();
    std::vector<ItemPtr> GetQuests() const;
    std::vector<ItemPtr> GetHeirloomSlots() const;
    std::vector<ItemPtr> GetBoosts() const;
    bool TryDoEffect(EffectResults& mainResult, const EffectResults& additiveParams, const std::string& bonusAlias,
                     bool isBonusCall);
    void AddResult(const EffectResult& result, const std::string& bonusAlias, bool isBonusCall);

private:
    void PutBack(const std::vector<ItemPtr>& items);
    void ApplyLegacyLevels(const InventoryItem& item);

    ILegacySession* session = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    HeirloomRepository* _heirloomRepository = nullptr;
};
