#pragma once

// Every member of the saved profile, in saved order, with its type. One list
// declares the members of both records and drives the saved form's
// description and the copies between them, so a field added here is saved,
// loaded and copied everywhere at once.
//
// SHARED(type, name): the same name, type and meaning in the live record and
//   the saved form; copied both ways.
// SAVED(type, name): the saved form's own member; the live record keeps it
//   under another name or type (or not at all), and the handler converts it.
//
// Names, order and types are what the backend stores and what older installs
// wrote: never rename or reorder; add new members at the end.
#define BRAMBLEHOLT_PROFILE_FIELDS(SHARED, SAVED)                                   \
    SHARED(uint64_t, Version)                                                       \
    SHARED(bool, AudioActive)                                                       \
    SHARED(bool, PushActive)                                                        \
    SHARED(bool, StartIntro)                                                        \
    SHARED(bool, FirstLaunch)                                                       \
    SHARED(std::string, CurrentLanguage)                                            \
    SHARED(bool, FirstLaunchPrefs)                                                  \
    SHARED(bool, CoinFlipGamePlayed)                                                \
    SHARED(bool, TilesCardsGamePlayed)                                              \
    SHARED(bool, MerchantNewItemSaw)                                                \
    SHARED(bool, TradeMissionNewItem)                                               \
    SHARED(bool, SeaExpansionNewItem)                                               \
    SHARED(bool, ExpeditionUnlockedNewItem)                                         \
    SHARED(int32_t, TechsToLeaderboard)                                             \
    SAVED(std::optional<std::vector<::Data::LogData>>, Logs)                        \
    SHARED(bool, PrestigeGained)                                                    \
    /* Absent or null: the text is not a profile. */                                \
    SAVED(std::optional<std::vector<std::string>>, CompletedQuests)                 \
    SHARED(std::string, LastBoostDate)                                              \
    SHARED(std::string, LastPlayedDate)                                             \
    SHARED(std::string, RegistrationTimeStamp)                                      \
    SHARED(std::string, LastSessionTimeStamp)                                       \
    SHARED(std::string, SessionStartTimeStamp)                                      \
    SHARED(std::string, SessionEndTimeStamp)                                        \
    /* By name; read leniently (see DeviceTypeFromName). */                         \
    SAVED(std::string, DeviceType)                                                  \
    SHARED(std::string, DeviceModel)                                                \
    SHARED(float, TotalKnowledgeSpent)                                              \
    SHARED(std::vector<::Data::IApPurchaseData>, iApPurchaseAmount)                 \
    SHARED(std::vector<::Data::TimeExtendedIApPurchaseData>, TimeExtendedPurchases) \
    SHARED(std::vector<std::string>, BoughtOffers)                                  \
    SHARED(std::optional<::Data::IApPurchaseData>, LastIApPurchase)                 \
    SHARED(float, CurrencySpent)                                                    \
    SHARED(int32_t, NumberOfTechnologiesPurchased)                                  \
    SHARED(int32_t, NumberOfTechnologiesOpened)                                     \
    SHARED(int32_t, HCBalance)                                                      \
    SHARED(std::vector<std::string>, ResearchedTechs)                               \
    SAVED(std::string, UserID)                                                      \
    SHARED(std::string, TimeStamp)                                                  \
    SHARED(std::optional<std::string>, LastDateRemoteSave)                          \
    SAVED(std::string, GoogleUserID)                                                \
    SHARED(::Data::CountMap, BoughtBuildings)                                       \
    SHARED(::Data::CountMap, BoughtFacilities)                                      \
    SHARED(::Data::CountMap, CurrentRawResources)                                   \
    SHARED(::Data::CountMap, CurrentCraftedResources)                               \
    SHARED(int32_t, BoughtCasinoShare)                                              \
    SHARED(int32_t, BoughtCasinoRelic)                                              \
    SHARED(int32_t, BoughtCraftWorkbench)                                           \
    SHARED(int32_t, BoughtCraftWorkshop)                                            \
    SHARED(int32_t, Prestige)                                                       \
    SHARED(int32_t, HCExpedition)                                                   \
    SHARED(int32_t, HCPB)                                                           \
    SHARED(int32_t, HCRespec)                                                       \
    SHARED(int32_t, HCRansom)                                                       \
    SHARED(int32_t, HCTech)                                                         \
    SHARED(int32_t, HCCopper)                                                       \
    SHARED(int32_t, HCIron)                                                         \
    SHARED(int32_t, HCCoal)                                                         \
    SHARED(int32_t, HCGold)                                                         \
    SHARED(int32_t, HCTin)                                                          \
    SHARED(std::string, lastDailyDealChooseDate)                                    \
    SHARED(std::string, currentDailyDealModificationId)                             \
    SHARED(std::optional<std::string>, Inventory)                                   \
    SAVED(std::optional<std::vector<::Data::PurchaseEventKeeper>>, PurchasedEvents) \
    SHARED(std::vector<::Services::CollectionPlayerData::HeirloomData>, HeirloomDatas) \
    SHARED(::Data::SlotMap, HeirloomSlots)                                          \
    SHARED(int64_t, ShutdownTimeStamp)

// Helpers for expanding the list: declare a member with its type's default,
// or expand to nothing.
#define BRAMBLEHOLT_PROFILE_MEMBER(type, name) type name{};
#define BRAMBLEHOLT_PROFILE_NONE(type, name)
