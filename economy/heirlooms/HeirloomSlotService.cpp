/*
 * Maps slot ids to the ids of the heirlooms placed in them, as an ordered list. A slot can take an
 * heirloom when the inventory holds its "!" item and its entry names no stored heirloom. Entries
 * are ids rather than models, so they are resolved through the repository, which has to be filled
 * before saved slots are loaded.
 */
#include "economy/heirlooms/HeirloomSlotService.h"

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/di/SignalBus.h"
#include "framework/signals/HeirloomSignals.h"

void HeirloomSlotService::Construct(HeirloomRepository& heirloomRepository, engine::di::SignalBus& signalBus) {
    _heirloomRepository = &heirloomRepository;
    _signalBus = &signalBus;
}

void HeirloomSlotService::InitiateSlotService() {
    for (const std::shared_ptr<Modification>& slot : ModificationsKeeper::Instance().GetByModificationType("HeirloomSlot")) {
        // Adds only slots not listed yet, so entries already loaded from a profile keep their
        // heirloom.
        if (!Find(slot->Id)) _heirloomSlots.emplace_back(slot->Id, "");
    }
}

bool HeirloomSlotService::IsSlotAvailable(const std::string& itemId) const {
    return InventoryBridge::Instance().GetCountOf(itemId) > 0;
}

// Reads an entry whose heirloom has left the repository as empty, which makes its slot free again
// without anyone clearing it.
std::string HeirloomSlotService::HeldId(const std::string& entry) const {
    if (entry.empty() || !_heirloomRepository) return {};
    return _heirloomRepository->GetHeirloomModelById(entry) ? entry : std::string();
}

// The pointer goes into the vector's storage and is valid only until a slot is added or the list
// is replaced.
std::string* HeirloomSlotService::Find(const std::string& slotId) {
    for (auto& [id, held] : _heirloomSlots)
        if (id == slotId) return &held;
    return nullptr;
}

bool HeirloomSlotService::IsSlotFree(const std::string& slotId) const {
    for (const auto& [id, held] : _heirloomSlots)
        if (id == slotId) return IsSlotAvailable("!" + id) && HeldId(held).empty();
    return false;
}

bool HeirloomSlotService::IsThereAnyAvailableSlots() const { return GetFreeSlotID().has_value(); }

std::optional<std::string> HeirloomSlotService::GetFreeSlotID() const {
    // The first match in list order wins, so slots fill in the order they were listed.
    for (const auto& [id, held] : _heirloomSlots)
        if (IsSlotAvailable("!" + id) && HeldId(held).empty()) return id;
    return std::nullopt;
}

bool HeirloomSlotService::SetHeirloomToSlot(const HeirloomRepository::ModelPtr& heirloom) {
    if (!heirloom) return false;
    std::optional<std::string> slotId = GetFreeSlotID();
    if (!slotId) return false;
    *Find(*slotId) = heirloom->Id;
    // Fired after the entry is written, so a handler that looks the slot up finds the heirloom in
    // it.
    if (_signalBus) _signalBus->Fire(Signals::HeirloomSignals::SetHeirloomIntoSlot(*slotId, heirloom));
    return true;
}

void HeirloomSlotService::RemoveHeirloomFromSlot(const Models::HeirloomModel& heirloom) {
    for (auto& [id, held] : _heirloomSlots) {
        if (held != heirloom.Id) continue;
        // Fired before the entry is cleared, so a handler can still get the model from the slot.
        // It must not add or reload slots, because this loop is still holding references into the
        // list.
        if (_signalBus) _signalBus->Fire(Signals::HeirloomSignals::RemoveHeirloomFromSlot(id));
        held.clear();
        return;
    }
}

// Empties the slot like RemoveHeirloomFromSlot, but without firing a signal.
void HeirloomSlotService::ClearSlot(const Models::HeirloomModel& heirloom) {
    for (auto& [id, held] : _heirloomSlots) {
        if (held == heirloom.Id) {
            held.clear();
            return;
        }
    }
}

std::optional<std::string> HeirloomSlotService::GetSlotIdByModelId(const std::string& modelId) const {
    for (const auto& [id, held] : _heirloomSlots)
        if (held == modelId) return id;
    return std::nullopt;
}

HeirloomRepository::ModelPtr HeirloomSlotService::GetHeirloomModelFromSlot(const std::string& slotId) const {
    for (const auto& [id, held] : _heirloomSlots) {
        if (id != slotId) continue;
        if (held.empty() || !_heirloomRepository) return nullptr;
        return _heirloomRepository->GetHeirloomModelById(held);
    }
    return nullptr;
}

std::vector<std::string> HeirloomSlotService::GetModelIDsFromSlots() const {
    std::vector<std::string> ids;
    // Returns the entries as stored, without the repository check that GetSaveData applies through
    // HeldId.
    for (const auto& [id, held] : _heirloomSlots)
        if (!held.empty()) ids.push_back(held);
    return ids;
}

HeirloomSlotService::SlotMap HeirloomSlotService::GetSaveData() const {
    SlotMap copy;
    copy.reserve(_heirloomSlots.size());
    for (const auto& [id, held] : _heirloomSlots) copy.emplace_back(id, HeldId(held));
    return copy;
}

void HeirloomSlotService::LoadFromPlayerData(const SlotMap& slotData) {
    _heirloomSlots.clear();
    for (const auto& [id, held] : slotData) {
        if (Find(id)) continue;  // a repeated slot id keeps its first entry
        // An id the repository does not know at this moment is stored as empty, so loading slots
        // before heirlooms would lose the assignments.
        _heirloomSlots.emplace_back(id, HeldId(held));
    }
}
