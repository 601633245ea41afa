#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "engine/text/NumberFormatter.h"

namespace Network::Events {

class GameEvent;

// Name to text, in member order (bases first); a null text is nullopt.
using EventTextMap = std::vector<std::pair<std::string, std::optional<std::string>>>;
// Name to the value itself: texts, integers, floats, dates; a GUID as its text,
// a decimal as a double; null as monostate.
using EventValueMap = std::vector<std::pair<std::string, engine::reflect::Value>>;
// Name to a non-empty text.
using EventParams = std::vector<std::pair<std::string, std::string>>;

// Event names, parameter maps for the outside analytics services, the event
// JSON for the backend, and two log-text formatters.
//
// Value texts are the invariant ones: floats with at most 7 significant digits
// (1234567.8 gives 1234568), GUIDs as 8-4-4-4-12 lower-case hex, dates as
// MM/dd/yyyy HH:mm:ss, decimals as plain numbers (0.99), ints as integers.
//
// Members that belong to the backend alone (a purchase's TransactionId and
// Receipt) are in the JSON but in none of the maps, so no outside service and
// no log line built from a map ever sees them.
class Extensions {
public:
    // The simple name of the event's run-time class ("QuestEvent").
    template <typename T>
    static std::string GetEventName(const T& obj) {
        return engine::reflect::DescribedObject(obj).first->Name();
    }
    template <typename T>
    static std::string GetEventName() {
        return engine::reflect::TypeInfo::Of<T>().Name();
    }

    // Every member; with the flag, those whose text is null or empty are left out.
    static EventTextMap GetDictionary(const GameEvent& data, bool removeNullOrEmptyValueFields);
    // Every member; with the flag, null values are left out (an empty text stays).
    static EventValueMap GetDictionaryWithObjectValue(const GameEvent& data, bool removeNullOrEmptyValueFields);
    // The members the run-time class adds to GameEvent, those with a non-empty text.
    static EventParams GetChildEventParams(const GameEvent& data);
    static bool IsBackendOnly(std::string_view memberName);

    // "key: value, " for each pair ("" for none); a pair with a null side adds nothing.
    static std::string GetLog(const EventTextMap& map);
    static std::string GetLog(const EventParams& map);

    // Each element's text followed by "," (3, 5, 0 give "3,5,0,").
    template <typename Sequence>
    static std::string Log(const Sequence& sequence) {
        std::string out;
        for (const auto& element : sequence) {
            out += ElementText(element);
            out += ',';
        }
        return out;
    }

    // One JSON object with every member of the run-time class, nulls included,
    // without indentation: the element of the backend's event batch. Nothing
    // (and error set) when a member cannot be written (a NaN or infinite float).
    static std::optional<std::string> ToJson(const GameEvent& data, std::string& error);

private:
    template <typename T>
    static std::string ElementText(const T& element) {
        if constexpr (std::is_same_v<T, bool>) {
            return engine::text::ToString(element);
        } else if constexpr (std::is_same_v<T, float>) {
            return engine::text::ToString(element, "G7");
        } else if constexpr (std::is_arithmetic_v<T>) {
            return engine::text::ToString(element);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(element));
        } else {
            // A key-value pair reads as "[key, value]".
            return "[" + ElementText(element.first) + ", " + ElementText(element.second) + "]";
        }
    }
};

}  // namespace Network::Events
