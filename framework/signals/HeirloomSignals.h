/*
 * Defines the requests that act on heirlooms: generating, slotting, upgrading, selling and
 * equipping them. Each signal that names a heirloom holds its own share of the model, so the
 * object stays valid for the whole fire.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "framework/signals/Signal.h"
#include "framework/signals/SignalPayloads.h"

namespace Signals {

// Models are shared: views keep the model they show, and a sold heirloom
// leaves the repository while a view may still hold it.
struct HeirloomSignals {
    using HeirloomModelPtr = std::shared_ptr<Models::HeirloomModel>;

    struct GenerateHeirloom : Signal {};

    // Filling a slot needs both the slot and the model, while RemoveHeirloomFromSlot names only
    // the slot.
    struct SetHeirloomIntoSlot : Signal {
        std::string SlotId;
        HeirloomModelPtr Model;
        SetHeirloomIntoSlot() = default;
        SetHeirloomIntoSlot(std::string slotId, HeirloomModelPtr model)
            : SlotId(std::move(slotId)), Model(std::move(model)) {}
    };

    struct RemoveHeirloomFromSlot : Signal {
        std::string SlotId;
        RemoveHeirloomFromSlot() = default;
        explicit RemoveHeirloomFromSlot(std::string slotId) : SlotId(std::move(slotId)) {}
    };

    struct UpgradeHeirloomRequest : Signal {
        HeirloomModelPtr HeirloomModel;
        UpgradeHeirloomRequest() = default;
        // Taken by value and then moved: a caller passing its own pointer keeps it, and a
        // temporary is handed over without an extra reference count.
        explicit UpgradeHeirloomRequest(HeirloomModelPtr heirloomModel) : HeirloomModel(std::move(heirloomModel)) {}
    };

    struct SellHeirloomRequest : Signal {
        // If one handler drops the model from its owner, handlers that run after it can still read
        // the model through this pointer.
        HeirloomModelPtr HeirloomModel;
        SellHeirloomRequest() = default;
        explicit SellHeirloomRequest(HeirloomModelPtr heirloomModel) : HeirloomModel(std::move(heirloomModel)) {}
    };

    // Names no slot, unlike SetHeirloomIntoSlot, so a handler has to find the slot from the model
    // or its own state.
    struct EquipHeirloomRequest : Signal {
        HeirloomModelPtr HeirloomModel;
        EquipHeirloomRequest() = default;
        explicit EquipHeirloomRequest(HeirloomModelPtr heirloomModel) : HeirloomModel(std::move(heirloomModel)) {}
    };

    struct UnequipHeirloomRequest : Signal {
        HeirloomModelPtr HeirloomModel;
        UnequipHeirloomRequest() = default;
        explicit UnequipHeirloomRequest(HeirloomModelPtr heirloomModel) : HeirloomModel(std::move(heirloomModel)) {}
    };
};

}  // namespace Signals
