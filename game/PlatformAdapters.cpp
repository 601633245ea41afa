/*
 * Answers the profile's questions about this machine from the engine and login helpers, and plays
 * the inventory's diamond sound.
 */
#include "game/PlatformAdapters.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/sdk/DeviceInfo.h"
#include "framework/localization/LocalizationKeeper.h"
#include "persistence/network/AuthHelper.h"

namespace Game {

std::string ProfilePlatform::DeviceId() { return Utils::AuthHelper::DeviceId(); }

std::string ProfilePlatform::DeviceModel() { return engine::sdk::DeviceInfo::DeviceModel(); }

std::string ProfilePlatform::StartLanguage() { return LocalizationKeeper::Instance().GetStartingLanguage(); }

void InventorySounds::PlayDiamondSound() {
    if (!loaded) {
        // Set before the load, so a clip that cannot be loaded is tried once and later calls stay
        // silent.
        loaded = true;
        diamond = engine::AudioClip::Load(DiamondClip);
    }
    if (!diamond) return;
    engine::AudioSystem::Start(diamond->Chunk(), diamond->Length(), false, 1.0f);
}

}  // namespace Game
