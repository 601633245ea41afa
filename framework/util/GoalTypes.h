#pragma once

#include <cstdint>
#include <string>

namespace Data {

// 35 goal kinds, 0 to 34. Only the last one is treated specially; the others
// have no meaning of their own yet and are known by number.
enum class GoalTypes : int32_t {
    EarnedCashByLastSongIncome = 34,
};

inline constexpr int32_t GoalTypesCount = 35;

// The kind's name, or its number for the kinds without one.
std::string ToString(GoalTypes goalType);

}  // namespace Data
