/*
 * Turns a goal type into a condition through a replaceable lookup, and into a name for the log.
 * The three ways a lookup can fail, none set, nothing returned or an exception, end in one error
 * line and a null result, so callers have a single case to check.
 */
#include "framework/util/ConditionsFactory.h"

#include <exception>
#include <string>

#include "framework/log/Log.h"

namespace Data {

std::string ToString(GoalTypes goalType) {
    // Indexed by the enum's number, so the order must match GoalTypes. A kind added there with a
    // higher GoalTypesCount but no name here would leave a null pointer in the table.
    static constexpr const char* names[GoalTypesCount] = {
        "Prestige",
        "UpgradeBuildings",
        "EarnCash",
        "Managers",
        "DailyRewards",
        "BuildBuilding",
        "Studios",
        "UpgradeInstrumentsLevels",
        "GetCommonManager",
        "GetRareManager",
        "GetLegendaryManager",
        "UpgradeManagersLevels5",
        "UpgradeManagersLevels15",
        "UpgradeManagersLevels25",
        "UpgradeManagersLevels40",
        "ConcertFinish",
        "TapOnConcert",
        "TapOnStudio",
        "Spin",
        "Achievements",
        "FreeLootBoxes",
        "LootBoxes",
        "HypePerSec",
        "Generic",
        "SongFinish",
        "EarnedTalent",
        "UseAbilities",
        "AlbumFinish",
        "UpgradeInstrumentLevelTimes",
        "WinSpecificConcert",
        "BuySpecificInstrument",
        "BuySpecificInstrumentBonus",
        "BuyAnyInstrumentBonusTimes",
        "UpgradeAnyManagerTimes",
        "EarnedCashByLastSongIncome",
    };
    const auto value = static_cast<int32_t>(goalType);
    // 34 gives the last name, while 35 or -1 comes back as its digits, so a bad stored number can
    // still be logged.
    if (value >= 0 && value < GoalTypesCount) return names[value];
    return std::to_string(value);
}

}  // namespace Data

namespace Conditions {

std::unique_ptr<ICondition> ConditionsFactory::SpawnNewCondition(Data::GoalTypes goalType) {
    std::string failure;
    if (resolver) {
        try {
            if (auto condition = resolver(goalType)) return condition;
            failure = "no condition is bound for this goal type";
        } catch (const std::exception& error) {
            // Exceptions not derived from std::exception pass on to the caller.
            failure = error.what();
        }
    } else {
        failure = "no condition lookup is set up";
    }
    Utils::Log().Condition(Data::ToString(goalType), "").Custom(failure).PrintError(false);
    return nullptr;
}

}  // namespace Conditions
