/*
 * Marks the ads service initialised once and logs it; later calls do nothing.
 */
#include "engine/core/Debug.h"
#include "engine/sdk/IEngineAds.h"

namespace engine::sdk {

void LocalEngineAds::StartAds() {
    if (initialized) return;
    initialized = true;
    Debug::Log("[EngineAds] initialized (no ads network on this device)");
}

}  // namespace engine::sdk
