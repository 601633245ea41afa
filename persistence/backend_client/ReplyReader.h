#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TesselClientApi::Nimbrel {

// Reads the JSON text of a successful reply into a value: member names match
// without regard to letter case, unknown members are ignored, missing ones
// stay at their zero values and the JSON null reads as the zero value.
// Read returns the reader's message when the text cannot be read as T.
// The package's records have their specialisation beside them; a caller's own
// record type (game data, rankings) brings its own:
//
//     template <> struct TesselClientApi::Nimbrel::ReplyReader<MyRanking> {
//         static std::optional<std::string> Read(std::string_view text, MyRanking& value);
//     };
template <typename T>
struct ReplyReader;

namespace detail {
// Empty text, the JSON null or an object: the body of an untyped success.
std::optional<std::string> ReadUntypedBody(std::string_view text);
// The text of each element of a JSON array; the JSON null gives no elements.
std::optional<std::string> SplitJsonArray(std::string_view text, std::vector<std::string>& items);
bool IsBlank(std::string_view text);
}  // namespace detail

template <typename T>
struct ReplyReader<std::vector<T>> {
    static std::optional<std::string> Read(std::string_view text, std::vector<T>& value) {
        std::vector<std::string> items;
        if (auto error = detail::SplitJsonArray(text, items)) return error;
        std::vector<T> out;
        out.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            T item{};
            if (auto error = ReplyReader<T>::Read(items[i], item))
                return "[" + std::to_string(i) + "]: " + *error;
            out.push_back(std::move(item));
        }
        value = std::move(out);
        return std::nullopt;
    }
};

// A JSON integer (the server time).
template <>
struct ReplyReader<std::int64_t> {
    static std::optional<std::string> Read(std::string_view text, std::int64_t& value);
};

}  // namespace TesselClientApi::Nimbrel
