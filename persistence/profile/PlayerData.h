#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "persistence/profile/ProfileRecords.h"

namespace Data {

// A map that keeps its first-stored order, as the saved JSON objects do.
using CountMap = std::vector<std::pair<std::string, int32_t>>;
using SlotMap = std::vector<std::pair<std::string, std::string>>;

// Everything the player owns or has done that is not static data. One
// instance is current, owned by PlayerDataHandler; fetch it from there each
// time, since a new profile replaces it. Dates are date texts
// ("MM/dd/yyyy HH:mm:ss", local time).
class PlayerData {
public:
    static constexpr int32_t ModelVersion = 1;

    uint64_t Version = 0;
    bool AudioActive = false;
    bool PushActive = false;
    bool StartIntro = false;
    bool FirstLaunch = false;
    std::string CurrentLanguage;
    bool FirstLaunchPrefs = false;
    bool CoinFlipGamePlayed = false;
    bool TilesCardsGamePlayed = false;
    bool MerchantNewItemSaw = false;
    bool TradeMissionNewItem = false;
    bool SeaExpansionNewItem = false;
    bool ExpeditionUnlockedNewItem = false;
    int32_t TechsToLeaderboard = 0;
    bool PrestigeGained = false;
    std::vector<std::string> CompletedQuests;
    std::string LastBoostDate;
    std::string LastPlayedDate;
    std::string RegistrationTimeStamp;
    ::DeviceType DeviceType = ::DeviceType::Unknown;
    std::string DeviceModel;
    std::string LastSessionTimeStamp;
    std::string SessionStartTimeStamp;
    std::string SessionEndTimeStamp;
    float TotalKnowledgeSpent = 0;
    std::vector<IApPurchaseData> iApPurchaseAmount;
    std::vector<std::string> BoughtOffers;
    std::vector<TimeExtendedIApPurchaseData> TimeExtendedPurchases;
    std::optional<IApPurchaseData> LastIApPurchase;
    float CurrencySpent = 0;
    int32_t NumberOfTechnologiesPurchased = 0;
    int32_t NumberOfTechnologiesOpened = 0;
    int32_t HCBalance = 0;
    std::vector<std::string> ResearchedTechs;
    std::string LocalUserID;
    std::string TimeStamp;
    std::optional<std::string> LastDateRemoteSave;
    std::string GoogleUserID;
    CountMap BoughtBuildings;
    CountMap BoughtFacilities;
    CountMap CurrentRawResources;
    CountMap CurrentCraftedResources;
    int32_t BoughtCasinoShare = 0;
    int32_t BoughtCasinoRelic = 0;
    int32_t BoughtCraftWorkbench = 0;
    int32_t BoughtCraftWorkshop = 0;
    int32_t Prestige = 0;
    int32_t HCExpedition = 0;
    int32_t HCRespec = 0;
    int32_t HCPB = 0;
    int32_t HCRansom = 0;
    int32_t HCTech = 0;
    int32_t HCCopper = 0;
    int32_t HCIron = 0;
    int32_t HCCoal = 0;
    int32_t HCGold = 0;
    int32_t HCTin = 0;
    std::string lastDailyDealChooseDate;
    std::string currentDailyDealModificationId;
    std::optional<std::string> Inventory;
    // Not saved.
    std::vector<std::string> CollectedAchievementRewards;
    std::vector<Services::CollectionPlayerData::HeirloomData> HeirloomDatas;
    SlotMap HeirloomSlots;
    int64_t ShutdownTimeStamp = 0;

    // Kept for callers of the record's copy step; a profile is replaced, not merged.
    void Copy(const PlayerData& /*source*/) {}
};

}  // namespace Data
