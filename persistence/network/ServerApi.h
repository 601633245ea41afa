#pragma once

#include <functional>
#include <string>

#include "engine/rx/ReactiveCommand.h"

namespace engine::di {
class SignalBus;
}
namespace engine::sdk {
class IPlatformGameServices;
}
namespace Config {
class NetworkSettings;
}
namespace MathParserTK {
class IInventoryCounts;
}
namespace Data {
class PurchaseEventKeeper;
}

namespace Network {

class INetworkDataService;

// The game's static door to the backend state: the login choice and what the
// preloading hands over. Main thread only.
class ServerApi {
public:
    static inline bool UseFacebookID = false;

    static void Initialize(INetworkDataService& networkDataService, Config::NetworkSettings& networkSettings,
                           engine::di::SignalBus& signalBus);
    // Where Authorized asks for the platform's signed-in player (none: no one).
    static void SetPlatformGameServices(engine::sdk::IPlatformGameServices* platform);

    static bool Authorized();
    static const std::string& DeviceId();
    static void SetAnonymousState();

    // The game-progress analytics events, handed to the event dispatcher (not
    // sent at once). Quest events read the inventory through counts.
    static void SetInventoryCounts(MathParserTK::IInventoryCounts* counts);
    // The number of researched technologies (the profile's list).
    static void SetResearchedTechCount(std::function<int()> count);
    static void SendPurchaseKeeperEvent(const ::Data::PurchaseEventKeeper& purchase);
    static void SendQuestCompleteEvent(const std::string& questId);
    static void SendQuestCollectionEvent(const std::string& questId);
    static void SendInstallEvent();
    static void SendIApPurchaseEvent() {}

    // The settings screen listens while shown.
    static engine::ReactiveCommand<bool>& SendProgressToServerEvent();

    static INetworkDataService* NetworkDataService();
    static void ResetForTests();
};

}  // namespace Network
