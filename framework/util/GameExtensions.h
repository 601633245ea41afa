#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Utils {

// Weighted index picks and range draws on the engine's random source.
class GameExtensions {
public:
    // Integer weights. Index 0 owns one value more than its weight (a draw equal
    // to a boundary belongs to the earlier index); an entry of weight 0 is never
    // picked. One weight, or a sum of 0, gives 0 without drawing.
    static int GetRandomIndexByInt(std::span<const int> weights);
    // Float weights, as shares of their sum against a value in [0, 1].
    static int GetRandomIndexByFloat(std::span<const float> weights);
    // Both bounds included.
    static float GetRandomInRange(float minValue, float maxValue);

    // The first registry row whose id equals id; none for an empty id. Rows may
    // be held by value or by pointer, with the id as a field or a method.
    template <class Rows>
    static auto GetSettings(const Rows& settings, std::string_view id) {
        using Row = std::remove_cvref_t<decltype(RowOf(*std::begin(settings)))>;
        const Row* found = nullptr;
        if (id.empty()) return found;
        for (const auto& entry : settings) {
            if (IsNull(entry)) continue;
            const Row* row = &RowOf(entry);
            if (RowId(*row) == id) {
                found = row;
                break;
            }
        }
        return found;
    }

private:
    template <class E>
    static const auto& RowOf(const E& entry) {
        if constexpr (requires { *entry; }) {
            return *entry;
        } else {
            return entry;
        }
    }
    template <class E>
    static bool IsNull(const E& entry) {
        if constexpr (requires { entry == nullptr; }) {
            return entry == nullptr;
        } else {
            return false;
        }
    }
    template <class R>
    static std::string_view RowId(const R& row) {
        if constexpr (requires { row.Id(); }) {
            return row.Id();
        } else {
            return row.Id;
        }
    }
};

}  // namespace Utils
