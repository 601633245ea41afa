/*
 * Defines the messages that drive views: authorisation, heirloom panels, chest notifications,
 * support requests and the purchase effect. Slots are named by string id, so a view looks up the
 * slot's contents itself.
 */
#pragma once

#include <string>
#include <utility>

#include "framework/signals/Signal.h"
#include "framework/signals/SignalPayloads.h"

namespace Signals {

struct ViewSignals {
    struct SkipAuth : Signal {};
    struct StartAuth : Signal {};

    struct OpenHeirloomSlotHintPanel : Signal {
        std::string SlotID;
        bool IsBinded = false;
        bool IsSlotAvailable = false;
        OpenHeirloomSlotHintPanel() = default;
        // The two flags are neighbouring bools, so swapped arguments still compile. With true,
        // false the slot is bound but not available.
        OpenHeirloomSlotHintPanel(std::string slotId, bool isBinded, bool isSlotAvailable)
            : SlotID(std::move(slotId)), IsBinded(isBinded), IsSlotAvailable(isSlotAvailable) {}
    };

    struct UpdateHeirloomDescription : Signal {};

    struct ShowHeirloomSelection : Signal {
        std::string SlotID;
        ShowHeirloomSelection() = default;
        explicit ShowHeirloomSelection(std::string slotId) : SlotID(std::move(slotId)) {}
    };

    struct RemoveLoadingPopup : Signal {};

    struct UpdateNewChestNotificationState : Signal {
        // Carries the new state itself rather than a toggle, so sending the same value twice is
        // harmless to a handler that just assigns it.
        bool State = false;
        UpdateNewChestNotificationState() = default;
        explicit UpdateNewChestNotificationState(bool state) : State(state) {}
    };

    struct OpenZendeskSupportRequest : Signal {};
    struct OpenNewZendeskRequest : Signal {};
    struct SendLogRequest : Signal {};

    // The keeper's row itself: shop items compare it with their own.
    struct ShowBuyModficationEffect : Signal {
        Modification* BoughtModification = nullptr;
        ShowBuyModficationEffect() = default;
        // Pass the keeper's own pointer: a copy of the row with equal contents has another address
        // and would match no shop item.
        explicit ShowBuyModficationEffect(Modification* boughtModification)
            : BoughtModification(boughtModification) {}
    };
};

}  // namespace Signals
