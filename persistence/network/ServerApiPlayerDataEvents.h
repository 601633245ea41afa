/*
 * Lets code that holds an IPlayerDataEvents report quests, installs and purchases without calling
 * the static ServerApi directly.
 */
#pragma once

#include "persistence/profile/ProfileServices.h"

namespace Network {

// The profile's event operations, sent through ServerApi.
class ServerApiPlayerDataEvents final : public ::Data::IPlayerDataEvents {
public:
    void SendQuestCompleteEvent(const std::string& questId) override;
    void SendQuestCollectionEvent(const std::string& questId) override;
    void SendInstallEvent() override;
    void SendPurchaseKeeperEvent(const ::Data::PurchaseEventKeeper& purchase) override;
};

}  // namespace Network
