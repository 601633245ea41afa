/*
 * Carries out the network part of preloading by passing each step on to an object given to
 * Construct. Construct stores plain pointers, so it has to run before the session, social and
 * backend steps, and those objects must outlive their use here. InitializeBackendAccess hands the
 * same objects on to ServerApi's static state.
 */
#include "persistence/network/NetworkPreloadSteps.h"

#include <memory>

#include "engine/di/SignalBus.h"
#include "framework/signals/AnalyticsSignals.h"
#include "persistence/analytics/StartSessionEvent.h"
#include "persistence/network/AuthHelper.h"
#include "persistence/network/ISocialGameService.h"
#include "persistence/network/ServerApi.h"

namespace Network {

void NetworkPreloadSteps::Construct(INetworkDataService& dataService, Config::NetworkSettings& settings,
                                    engine::di::SignalBus& bus, Services::Authentication::ISocialGameService& social,
                                    engine::sdk::IPlatformGameServices& platformServices) {
    networkDataService = &dataService;
    networkSettings = &settings;
    signalBus = &bus;
    socialService = &social;
    platform = &platformServices;
}

void NetworkPreloadSteps::SendStartSessionEvent() {
    signalBus->Fire(Signals::AnalyticsSignals::SendEventRequest(
        std::make_shared<Events::StartSessionEvent>(Utils::AuthHelper::DeviceId()), false));
}

void NetworkPreloadSteps::InitializeAds() {
    if (adsInitializer) adsInitializer();
}

void NetworkPreloadSteps::InitializeSocialServices() {
    // The flag is static, so clearing it here drops a value left by an earlier run.
    ServerApi::UseFacebookID = false;
    socialService->Initialize();
}

void NetworkPreloadSteps::InitializeBackendAccess() {
    ServerApi::SetPlatformGameServices(platform);
    ServerApi::Initialize(*networkDataService, *networkSettings, *signalBus);
}

}  // namespace Network
