/*
 * Forwards the profile's event calls to ServerApi's static methods and keeps no state of its own;
 * before ServerApi::Initialize has supplied a signal bus, such an event is dropped with a warning.
 */
#include "persistence/network/ServerApiPlayerDataEvents.h"

#include "persistence/network/ServerApi.h"

namespace Network {

void ServerApiPlayerDataEvents::SendQuestCompleteEvent(const std::string& questId) {
    ServerApi::SendQuestCompleteEvent(questId);
}

void ServerApiPlayerDataEvents::SendQuestCollectionEvent(const std::string& questId) {
    ServerApi::SendQuestCollectionEvent(questId);
}

void ServerApiPlayerDataEvents::SendInstallEvent() { ServerApi::SendInstallEvent(); }

void ServerApiPlayerDataEvents::SendPurchaseKeeperEvent(const ::Data::PurchaseEventKeeper& purchase) {
    ServerApi::SendPurchaseKeeperEvent(purchase);
}

}  // namespace Network
