#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "economy/heirlooms/HeirloomRepository.h"
#include "framework/session/IHeirloomSlotService.h"

namespace engine::di {
class SignalBus;
}

// Slot id (an "HeirloomSlot" modification) to the id of the heirloom in it,
// the empty text when free, in insertion order. A slot naming an heirloom
// that is no longer stored counts as free everywhere, so a sale can never
// leave a bought slot blocked.
class HeirloomSlotService final : public Session::IHeirloomSlotService {
public:
    using SlotMap = std::vector<std::pair<std::string, std::string>>;

    void Construct(HeirloomRepository& heirloomRepository, engine::di::SignalBus& signalBus);

    void InitiateSlotService() override;
    // The inventory count of itemId is above 0 (callers pass "!" + slot id).
    bool IsSlotAvailable(const std::string& itemId) const;
    bool IsSlotFree(const std::string& slotId) const;
    bool IsThereAnyAvailableSlots() const;
    std::optional<std::string> GetFreeSlotID() const;
    // Into the first free slot, with SetHeirloomIntoSlot; false when none is free.
    bool SetHeirloomToSlot(const HeirloomRepository::ModelPtr& heirloom);
    void RemoveHeirloomFromSlot(const Models::HeirloomModel& heirloom);
    void ClearSlot(const Models::HeirloomModel& heirloom);
    std::optional<std::string> GetSlotIdByModelId(const std::string& id) const;
    HeirloomRepository::ModelPtr GetHeirloomModelFromSlot(const std::string& slotId) const;
    std::vector<std::string> GetModelIDsFromSlots() const;
    SlotMap GetSaveData() const;
    void LoadFromPlayerData(const SlotMap& slotData);

private:
    // The entry's heirloom id, or empty when it names nothing stored.
    std::string HeldId(const std::string& entry) const;
    std::string* Find(const std::string& slotId);

    HeirloomRepository* _heirloomRepository = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    SlotMap _heirloomSlots;
};
