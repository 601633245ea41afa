#pragma once

#include <functional>

#include "framework/sceneflow/IPreloadSteps.h"

namespace engine::di {
class SignalBus;
}
namespace engine::sdk {
class IPlatformGameServices;
}
namespace Config {
class NetworkSettings;
}
namespace Services::Authentication {
class ISocialGameService;
}

namespace Network {

class INetworkDataService;

// The preloading steps that belong to the network side: the start-of-session
// event, the social sign-in set-up and the backend access. The ads are handed
// in by their owner (until then that step does nothing).
class NetworkPreloadSteps final : public SceneFlow::IPreloadSteps {
public:
    void Construct(INetworkDataService& networkDataService, Config::NetworkSettings& networkSettings,
                   engine::di::SignalBus& signalBus, Services::Authentication::ISocialGameService& socialService,
                   engine::sdk::IPlatformGameServices& platform);

    void SendStartSessionEvent() override;
    void InitializeAds() override;
    void InitializeSocialServices() override;
    void InitializeBackendAccess() override;

    void SetAdsInitializer(std::function<void()> initializer) { adsInitializer = std::move(initializer); }

private:
    INetworkDataService* networkDataService = nullptr;
    Config::NetworkSettings* networkSettings = nullptr;
    engine::di::SignalBus* signalBus = nullptr;
    Services::Authentication::ISocialGameService* socialService = nullptr;
    engine::sdk::IPlatformGameServices* platform = nullptr;
    std::function<void()> adsInitializer;
};

}  // namespace Network
