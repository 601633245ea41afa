#pragma once

#include <memory>
#include <string>

#include "economy/inventory/InventoryBridgeServices.h"
#include "persistence/profile/ProfileServices.h"

namespace engine {
class AudioClip;
}

namespace Game {

// This machine's facts for the profile: the device id the login uses, the
// desktop's model and type, and the language the bundled data starts in.
class ProfilePlatform final : public Data::IProfilePlatform {
public:
    std::string DeviceId() override;
    std::string DeviceModel() override;
    ::DeviceType GetDeviceType() override { return ::DeviceType::Desktop; }
    std::string StartLanguage() override;
};

// The inventory's diamond sound.
class InventorySounds final : public IInventorySounds {
public:
    static constexpr const char* DiamondClip = "Sounds/ButtonPress_Diamond";
    void PlayDiamondSound() override;

private:
    std::shared_ptr<engine::AudioClip> diamond;
    bool loaded = false;
};

}  // namespace Game
