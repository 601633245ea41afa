#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/util/ConditionData.h"
#include "persistence/profile/ProfileFields.h"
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

    // The saved members (see ProfileFields.h).
    BRAMBLEHOLT_PROFILE_FIELDS(BRAMBLEHOLT_PROFILE_MEMBER, BRAMBLEHOLT_PROFILE_NONE)

    // Saved under another name or type: the handler converts them.
    std::vector<std::string> CompletedQuests;
    ::DeviceType DeviceType = ::DeviceType::Unknown;
    std::string LocalUserID;
    std::string GoogleUserID;
    // Not saved.
    std::vector<std::string> CollectedAchievementRewards;
    // The goal conditions' state, filled and read by their service.
    std::vector<Conditions::ConditionData> ConditionDatas;
    std::vector<std::string> ZeroOffsetConditions;

    // Kept for callers of the record's copy step; a profile is replaced, not merged.
    void Copy(const PlayerData& /*source*/) {}
};

}  // namespace Data
