#pragma once

#include <cstdint>
#include <string>

namespace TesselClientApi::Nimbrel::Game {

// The profile as it crosses the wire.
struct PlayerDataContext {
    // The form part "version" on upload, the reply header "X-Profile-Version" on download.
    std::uint32_t PlayerDataVersion = 0;
    // The profile text, uncompressed.
    std::string RawPlayerData;
};

}  // namespace TesselClientApi::Nimbrel::Game
