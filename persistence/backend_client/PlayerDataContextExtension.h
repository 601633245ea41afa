#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/JsonSerializer.h"
#include "persistence/backend_client/PlayerDataContext.h"

namespace TesselClientApi::Nimbrel::Game {

// The profile record to and from the context's text, through the game's own
// JSON form of described types.
class PlayerDataContextExtension {
public:
    // False (and the context unchanged) when save cannot be written.
    template <typename T>
    static bool Serialize(PlayerDataContext& pdc, const T& save) {
        std::string text;
        if (!engine::json::JsonSerializer::Write(save, text)) return false;
        pdc.RawPlayerData = std::move(text);
        return true;
    }

    // Nothing when the text cannot be read as T; never raises.
    template <typename T>
    static std::optional<T> Deserialize(const PlayerDataContext& x) {
        try {
            T value{};
            if (!engine::json::JsonSerializer::ReadWithTypeDefaults(x.RawPlayerData, value)) return std::nullopt;
            return value;
        } catch (...) {
            return std::nullopt;
        }
    }
};

}  // namespace TesselClientApi::Nimbrel::Game
