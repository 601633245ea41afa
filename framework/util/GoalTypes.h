/*
 * Numbers the goal kinds that saved goals carry and that the factory looks conditions up by. Saved
 * goals hold these values and the name table is indexed by them, so a new kind belongs at the end.
 */
#pragma once

#include <cstdint>
#include <string>

namespace Data {

// 35 goal kinds, 0 to 34. Only the last one is treated specially.
enum class GoalTypes : int32_t {
    Prestige = 0,
    UpgradeBuildings = 1,
    EarnCash = 2,
    Managers = 3,
    DailyRewards = 4,
    BuildBuilding = 5,
    Studios = 6,
    UpgradeInstrumentsLevels = 7,
    GetCommonManager = 8,
    GetRareManager = 9,
    GetLegendaryManager = 10,
    UpgradeManagersLevels5 = 11,
    UpgradeManagersLevels15 = 12,
    UpgradeManagersLevels25 = 13,
    UpgradeManagersLevels40 = 14,
    ConcertFinish = 15,
    TapOnConcert = 16,
    TapOnStudio = 17,
    Spin = 18,
    Achievements = 19,
    FreeLootBoxes = 20,
    LootBoxes = 21,
    HypePerSec = 22,
    Generic = 23,
    SongFinish = 24,
    EarnedTalent = 25,
    UseAbilities = 26,
    AlbumFinish = 27,
    UpgradeInstrumentLevelTimes = 28,
    WinSpecificConcert = 29,
    BuySpecificInstrument = 30,
    BuySpecificInstrumentBonus = 31,
    BuyAnyInstrumentBonusTimes = 32,
    UpgradeAnyManagerTimes = 33,
    // ConditionService passes the caller's goal value on for this kind alone.
    EarnedCashByLastSongIncome = 34,
};

// One more than the highest value; it sizes the name table and bounds the check in ToString, so it
// must grow with the enum.
inline constexpr int32_t GoalTypesCount = 35;

// The kind's name; its number for a value outside the 35.
std::string ToString(GoalTypes goalType);

}  // namespace Data
