/*
 * Supplies compile-time texts and numbers for other code to compare with or look things up by; it
 * holds no state and does no work. The texts are plain string views, so the compiler cannot tell a
 * tab id from a resource id, and two constants may have equal text. Letter case, underscores and a
 * leading "!" tell many of these ids apart, so compare whole strings exactly. Changing a value
 * here does not change text that is already in a save or in the data.
 */
#pragma once

#include <cstdint>
#include <string_view>

// The game's id vocabulary: item, tab, boost and preference names the data
// and the saves use, spelled exactly as they appear there.
class Constants {
public:
    static constexpr int32_t SecondsInMinute = 60;

    // server sync results
    static constexpr int32_t SyncWithServer_ProgressNotFoundInCloud = -1;
    // The sync codes mix signs: the two negative ones, 0, 1 and 2 are distinct outcomes, so test
    // for the exact constant. A check for nonzero would take -2 for a loaded result.
    static constexpr int32_t SyncWithServer_CantCommunicateWithServer = -2;
    static constexpr int32_t SyncWithServer_TryLoadFromServer = 2;
    static constexpr int32_t SyncWithServer_RemoteProgressLoaded = 1;
    // Zero is also what a cleared int holds, so an unset result reads as this code.
    static constexpr int32_t SyncWithServer_NotAutorized = 0;

    // display codes
    static constexpr std::string_view MarketBonus = "!market_bonus";
    // The underscore belongs to the text: put before "gold" it gives "big_gold".
    static constexpr std::string_view BigIcon = "big_";
    static constexpr std::string_view DefaultIcon = "Default";
    static constexpr std::string_view NotShow = "NotShow";
    // Four longer codes start with this text and NotShow ends with it, so a prefix or substring
    // test would mix them up.
    static constexpr std::string_view Show = "Show";
    static constexpr std::string_view ShowPerc = "ShowPerc";
    // Found inside the "_tab" ids below when case counts, but not in the shop's "BoostTab_" ids,
    // whose T is a capital.
    static constexpr std::string_view TabPart = "tab";
    static constexpr std::string_view ShowNoMax = "ShowNoMax";
    static constexpr std::string_view ShowPlus = "ShowPlus";
    static constexpr std::string_view ShowK = "ShowK";
    static constexpr std::string_view MaxCount = "MaxCount";
    static constexpr std::string_view Count = "Count";

    // resource ids
    static constexpr std::string_view diamondRes = "diamond";
    static constexpr std::string_view knowledgeRes = "knowledge";
    static constexpr std::string_view energyRes = "energy";
    // The leading "!" is part of the id and not a negation: "restart" without it is a different
    // text. Some ids carry it and others do not, so it cannot be added or removed by rule.
    static constexpr std::string_view restartRes = "!restart";
    static constexpr std::string_view libraryRes = "!library";
    static constexpr std::string_view castleRes = "!castle";
    static constexpr std::string_view globalRes = "!global";
    // Equal to GoldChest further down, so the bare text "gold" does not say whether a resource or
    // a chest is meant.
    static constexpr std::string_view goldRes = "gold";
    static constexpr std::string_view coinRes = "coin";
    static constexpr std::string_view sailorsRes = "!sailor";
    static constexpr std::string_view suppliesRes = "supplies";
    static constexpr std::string_view plankRes = "plank";
    // expansionBattleType is the same word with a capital S, so a comparison that ignores case
    // would join them.
    static constexpr std::string_view shipRes = "ship";
    static constexpr std::string_view territoryRes = "territory";
    static constexpr std::string_view relicRes = "!relic";
    static constexpr std::string_view shareRes = "!share";
    static constexpr std::string_view workshopRes = "!workshop";
    static constexpr std::string_view workbenchRes = "!workbench";
    static constexpr std::string_view coalRes = "coal";
    static constexpr std::string_view ironRes = "iron";
    static constexpr std::string_view copperRes = "copper";
    static constexpr std::string_view tinRes = "tin";
    static constexpr std::string_view legacyRes = "legacy";
    static constexpr std::string_view expansionRes = "expansion";
    static constexpr std::string_view craftBonus = "!crafting_bonus";
    static constexpr std::string_view tutorialStartRes = "tutorial_start";
    static constexpr std::string_view cargotrainRes = "!cargotrain";
    static constexpr std::string_view globalProductionEffect = "globalproduction_effect";
    static constexpr std::string_view StorageBonus = "!storage_bonus";
    static constexpr std::string_view MoraleRes = "morale";
    static constexpr std::string_view trainsRes = "trains";
    static constexpr std::string_view cargoShipCapacity = "cargocapacity";
    static constexpr std::string_view powerplant = "!powerplant";
    static constexpr std::string_view AgricultureAge = "!agriculture_age";
    static constexpr std::string_view StoneAge = "!stone_age";
    static constexpr std::string_view LegacyBonus = "!legacy_bonus";

    // tags and modification types
    static constexpr std::string_view buildingsTag = "building";
    static constexpr std::string_view exploreNewContinentTag = "Explore new continent";
    static constexpr std::string_view techType = "Tech";
    // Differs from buildingsTag in the first letter's case alone: "Building" is the type,
    // "building" the tag.
    static constexpr std::string_view buildingsType = "Building";
    static constexpr std::string_view facilitiesType = "Facilities";
    static constexpr std::string_view jobsType = "Jobs";
    static constexpr std::string_view trainType = "Train";
    static constexpr std::string_view craftingType = "Crafting";
    // Begins with the whole of craftingType, so a prefix test for "Crafting" would accept this
    // type too. FacilitiesGetted stands to Facilities in the same way.
    static constexpr std::string_view craftingModificatorType = "CraftingModificator";
    static constexpr std::string_view casinoType = "Casino";
    static constexpr std::string_view dockType = "Dock";
    static constexpr std::string_view militaryType = "Military";
    static constexpr std::string_view leaderType = "Leader";
    static constexpr std::string_view legacyType = "Legacy";
    static constexpr std::string_view ageType = "Age";
    static constexpr std::string_view achievementType = "Achivement";
    static constexpr std::string_view resourcesType = "Resources";
    static constexpr std::string_view marketType = "Market";
    static constexpr std::string_view questsType = "Quests";
    // HeirloomModifType holds the same text, so code comparing with either sees no difference;
    // keep the two equal when one changes.
    static constexpr std::string_view heirloomType = "Heirloom";
    static constexpr std::string_view facilitiesGettedType = "FacilitiesGetted";

    // effect operations
    static constexpr std::string_view addOperation = "Add";
    static constexpr std::string_view incOperation = "Inc";
    static constexpr std::string_view equalOperation = "Equal";
    static constexpr std::string_view boostOperation = "Boost";

    // tabs
    static constexpr std::string_view facilityTab = "!Facilities_tab";
    // Tab ids cannot be built from the type names: "Jobs" fits "!Jobs_tab", but "Building" belongs
    // to "!Buildings_tab" and "Tech" to "!Technologies_tab".
    static constexpr std::string_view buildingTab = "!Buildings_tab";
    static constexpr std::string_view jobsTab = "!Jobs_tab";
    static constexpr std::string_view technologiesTab = "!Technologies_tab";
    static constexpr std::string_view craftingTab = "!Crafting_tab";
    static constexpr std::string_view militaryTab = "!Military_tab";
    static constexpr std::string_view casinoTab = "!Casino_tab";
    static constexpr std::string_view marketTab = "!Market_tab";
    static constexpr std::string_view leadersTab = "!Leaders_tab";
    static constexpr std::string_view dockTab = "!Dock_tab";
    static constexpr std::string_view legacyTab = "!Legacy_tab";
    static constexpr std::string_view storeTab = "!Store_tab";
    static constexpr std::string_view questsTab = "!Quests_tab";
    static constexpr std::string_view HeirloomTabName = "!Heirloom_tab";

    // boosts
    static constexpr std::string_view boostOneID = "!boost_one";
    static constexpr std::string_view boostTwoID = "!boost_two";
    static constexpr std::string_view boostThreeID = "!boost_three";
    static constexpr std::string_view boostResCounter = "BoostCounter";
    // The factor is only a part of the text here. Regular and silver come with x2 and x5, gold
    // with x10 alone, so some pairings of tier and factor have no id.
    static constexpr std::string_view boostRegularX2 = "!boost_regular_x2";
    static constexpr std::string_view boostRegularX5 = "!boost_regular_x5";
    static constexpr std::string_view boostSilverX2 = "!boost_silver_x2";
    static constexpr std::string_view boostSilverX5 = "!boost_silver_x5";
    static constexpr std::string_view boostGoldX10 = "!boost_gold_x10";

    // battle
    static constexpr std::string_view expansionBattleType = "Ship";
    static constexpr std::string_view battlePower = "power";
    static constexpr std::string_view battleExprew = "exprew";
    static constexpr std::string_view battleShipScructure = "shipstructure";
    static constexpr std::string_view battleAttack = "attack";
    static constexpr std::string_view battleArmor = "armor";
    static constexpr std::string_view battleHealth = "health";
    static constexpr std::string_view battleHealing = "healing";
    // The mark alone separates this bonus from battlePower, so stripping "!" would merge the two.
    static constexpr std::string_view battleAttackBonus = "!power";
    // Not the stat's name with a mark: health is "health", while its bonus is "!hp".
    static constexpr std::string_view battleHealthBonus = "!hp";

    // purchase sources
    static constexpr std::string_view HCExpedition = "HCExpedition";
    static constexpr std::string_view HCRespec = "HCRespec";
    static constexpr std::string_view HCRansom = "HCRansom";
    static constexpr std::string_view HCTech = "HCTech";
    // The part after HC is capitalised, so cutting the prefix leaves "Copper", which does not
    // equal the resource id "copper".
    static constexpr std::string_view HCCopper = "HCCopper";
    static constexpr std::string_view HCIron = "HCIron";
    static constexpr std::string_view HCCoal = "HCCoal";
    static constexpr std::string_view HCGold = "HCGold";
    static constexpr std::string_view HCTin = "HCTin";
    static constexpr std::string_view HCPB = "HCPB";
    static constexpr std::string_view Prestige = "Prestige";
    static constexpr std::string_view IapPurchaseDescr = "IAP";
    static constexpr std::string_view FreePurchaseDescr = "FREE";
    // Starts with the text of IapPurchaseDescr, so test for the whole text, or "IAP_TIME" passes
    // for "IAP".
    static constexpr std::string_view IapMonthPurchaseDescr = "IAP_TIME";
    static constexpr std::string_view monthPack = "pack_monthly";

    // technology trees
    static constexpr std::string_view militaryTechTree = "!Military";
    static constexpr std::string_view economyTechTree = "!Economy";
    static constexpr std::string_view scienceTechTree = "!Science";
    static constexpr std::string_view militaryToNextUnlock = "!MilitaryNextUnlockStep";
    // The economy tree is "!Economy" but its counters start with "!Economics". Joining tree id and
    // suffix works for the military and science trees, while here it would give
    // "!EconomyNextUnlockStep", which is not this id.
    static constexpr std::string_view economyToNextUnlock = "!EconomicsNextUnlockStep";
    static constexpr std::string_view scienceToNextUnlock = "!ScienceNextUnlockStep";
    static constexpr std::string_view militaryMasterTechUnlockedCounter = "!MilitaryMasteryTechUnlocked";
    static constexpr std::string_view economicsMasterTechUnlockedCounter = "!EconomicsMasteryTechUnlocked";
    static constexpr std::string_view scienceMasterTechUnlcokedCounter = "!ScienceMasteryTechUnlocked";

    // heirlooms and chests
    static constexpr std::string_view RegularChest = "regular";
    static constexpr std::string_view SilverChest = "silver";
    static constexpr std::string_view GoldChest = "gold";
    static constexpr std::string_view HeirloomRewardId = "heirloom_gold_1";
    static constexpr std::string_view ShardsName = "shard";
    static constexpr std::string_view FreeSlotId = "!heirloomslot1";
    static constexpr std::string_view HeirloomResTag = "HeirloomResource";
    static constexpr std::string_view HeirloomSlotResTag = "HeirloomSlot";
    // Small h after the mark, so removing "!" does not give HeirloomResTag, which is
    // "HeirloomResource".
    static constexpr std::string_view HeirloomResource = "!heirloomResource";
    static constexpr std::string_view HeirloomModifType = "Heirloom";
    static constexpr std::string_view HeirloomResourceEffect = "HeirloomResourceEffect";
    static constexpr std::string_view HeirloomStorageEffect = "HeirloomStorageEffect";
    static constexpr std::string_view HeirloomMilitaryEffect = "HeirloomMilitaryEffect";
    static constexpr std::string_view LegacyHeirloomBonus = "!legacy_heirloomBonus";
    static constexpr std::string_view ExpeditionBonus = "!lootBonus";
    static constexpr std::string_view FirstGoldenChest = "!firstGoldenChest";
    static constexpr std::string_view FirstWinWithKnight = "!expeditionsWithKnight";
    static constexpr std::string_view FirstTrade = "!completeTrade";
    static constexpr float HeirloomDropChanceFromExpansion = 0.02f;
    // As a probability, 0.02 means one drop in fifty trades on average. Expansions have their own
    // constant of equal value, so either can be tuned alone.
    static constexpr float HeirloomDropChanceFromTrade = 0.02f;
    static constexpr float HeirloomDropChanceWhenTheresNoEnemy = 0.01f;
    // Ten times the chance without an enemy: in a hundred tries about ten drops against one.
    static constexpr float HeirloomDropChanceWhenEnemyWasInCombat = 0.1f;
    static constexpr std::string_view ExpeditionHeirloomReceivedEventName = "Expedition_heirloom_received";
    static constexpr std::string_view ExpansionHeirloomReceivedEventName = "Expansion_heirloom_received";

    // preference keys and login choices
    static constexpr std::string_view TrueBool = "TRUE";
    // The space belongs to the key. A value stored under one spelling of a key is not found under
    // another, so changing a key text here loses sight of what was saved under it.
    static constexpr std::string_view FirstLaunchKey = "First Launch";
    static constexpr std::string_view PrefsProgressName = "PLAYER_PROGRESS";
    static constexpr std::string_view PrefsKeepersName = "KEEPERS_PROGRESS";
    static constexpr std::string_view LoginChoiceKey = "is_login_choise";
    // This text and the next two are values to compare with, not keys to read by.
    static constexpr std::string_view IsGoogleLoginChoiceValue = "googleLogin";
    static constexpr std::string_view IsFacebookLoginChoiceValue = "facebookLogin";
    static constexpr std::string_view IsGuestLoginChoiceValue = "guestLogin";
    static constexpr std::string_view GoogleLoginFromSettings = "LOGIN_FROM_SETTINGS";
    static constexpr std::string_view FirstServerSyncranizationKey = "is_first_server_sync";
    static constexpr std::string_view RemoteProgressSaveDateKey = "remote_progress_save_date";
    static constexpr std::string_view MaxCountValidationKey = "max_count_validation_key";

    // shop tabs
    static constexpr std::string_view SHOP_TAB_BOOSTS = "BoostTab_boost";
    static constexpr std::string_view SHOP_TAB_DIAMONDS = "BoostTab_diamonds";
    static constexpr std::string_view SHOP_TAB_SALES = "BoostTab_sales";
    static constexpr std::string_view SHOP_TAB_DAILY_DEALS = "BoostTab_dailyDeals";

    // localisation ids
    static constexpr std::string_view ShareLoc = "share_loc";
    static constexpr std::string_view OkayLoc = "Okay_loc";
    static constexpr std::string_view OkayLargeLoc = "OkayLarge_loc";

    // other
    static constexpr std::string_view buyAnim = "Buy";
    static constexpr std::string_view alwaysShowRuleId = "alwaysShow";
    static constexpr std::string_view FirstOpeningOFCraftingTab = "crafting_start";
    static constexpr int32_t SecondsInThirtyMinutes = 1800;
    // A double, so dividing by it keeps the fraction: 90 ticks give 1.5, where the integer
    // SecondsInMinute would turn 90 into 1.
    static constexpr double TicksInSingleTimeInterval = 60.0;
    static constexpr std::string_view MainSceneName = "Main";
    static constexpr std::string_view IntroSceneName = "Intro_8_26";

    // Scheme and host with no slash at the end, so an appended path has to bring its own.
    static constexpr std::string_view DeepLink = "tesseldl://brambleholt";
};
