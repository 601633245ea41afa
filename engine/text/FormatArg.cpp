/*
 * Picks the text of an argument by the type its variant holds; numbers, dates and time spans go to
 * the overloads in this namespace.
 */
#include "engine/text/FormatArg.h"

#include "engine/text/DateTimeFormatter.h"
#include "engine/text/NumberFormatter.h"

namespace engine::text {

std::string FormatArg::ToString(std::string_view format) const {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else {
                // Qualified, since a plain ToString would find this member and hide the
                // namespace's overloads.
                return text::ToString(v, format);
            }
        },
        value_);
}

}  // namespace engine::text
