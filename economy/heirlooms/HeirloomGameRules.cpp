/*
 * Carries out what the player asks of heirlooms: generating, upgrading, selling, equipping and
 * unequipping. Each rule subscribes to its signals in Initialize, after Construct has stored the
 * bus. Its handler checks the request, changes shards, repository or slots along with the model,
 * then fires a description update and a save request. The handlers can also be called directly,
 * and most report success in their return value.
 */
#include "economy/heirlooms/HeirloomGameRules.h"

#include "economy/heirlooms/HeirloomBuilder.h"
#include "economy/heirlooms/HeirloomSlotService.h"
#include "economy/inventory/InventoryBridge.h"
#include "engine/core/Debug.h"
#include "framework/signals/EventController.h"
#include "framework/signals/HeirloomSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "framework/signals/ViewSignals.h"

namespace {

using Signals::HeirloomSignals;

InventoryBridge& Bridge() { return InventoryBridge::Instance(); }

// The save request comes last, so callers must finish changing the model and its slot before
// calling this.
void Changed(engine::di::SignalBus& bus, bool toServer) {
    bus.TryFire(Signals::ViewSignals::UpdateHeirloomDescription{});
    if (toServer) bus.TryFire(Signals::ProgressSignals::ServerSaveRequest{});
    else bus.TryFire(Signals::ProgressSignals::SaveRequest{});
}

}  // namespace

// ---------------------------------------------------------------- generate

void GenerateHeirloomGameRule::Construct(engine::di::SignalBus& signalBus, HeirloomRepository& heirloomRepository,
                                         HeirloomBuilder& heirloomBuilder, Session::ISessionEvents& events) {
    _signalBus = &signalBus;
    _heirloomRepository = &heirloomRepository;
    _heirloomBuilder = &heirloomBuilder;
    progressEvents = ProgressEventSender(&signalBus, &events);
}

void GenerateHeirloomGameRule::Initialize() {
    subscriptions.emplace_back(
        _signalBus->Subscribe<HeirloomSignals::GenerateHeirloom>([this] { GenerateHeirloomModel(); }));
}

HeirloomRepository::ModelPtr GenerateHeirloomGameRule::GenerateHeirloomModel() {
    // Given only when missing, so the count doesn't grow with every heirloom and TabsUpdated is
    // posted only when the tab is new.
    if (Bridge().GetCountOf("!Heirloom_tab") <= 0) {
        Bridge().AddToInventory("!Heirloom_tab", 1, nullptr);
        EventController::Instance().PostEvent("TabsUpdated");
    }
    // Makes sure that the first heirloom has a slot to go into.
    if (Bridge().GetCountOf("!heirloomslot1") <= 0) Bridge().AddToInventory("!heirloomslot1", 1, nullptr);
    // Start comes first because the builder keeps its last model; without it these parts would be
    // added to the previous heirloom.
    HeirloomRepository::ModelPtr model =
        _heirloomBuilder->Start().WithPrefix().WithName().WithSuffix().WithHonorific().Build();
    // Applied before the model is stored and the save requested, so the heirloom enters the
    // repository with the factor 3 in place.
    model->MultiplyTotalPower(3);
    _heirloomRepository->AddHeirloom(model);
    _signalBus->TryFire(Signals::ViewSignals::UpdateHeirloomDescription{});
    progressEvents.Send("heirloom_generated");
    _signalBus->TryFire(Signals::ProgressSignals::ServerSaveRequest{});
    return model;
}

// ---------------------------------------------------------------- upgrade

void UpgradeHeirloomGameRule::Construct(engine::di::SignalBus& signalBus, HeirloomRepository& heirloomRepository,
                                        Session::ISessionEvents& events) {
    _signalBus = &signalBus;
    _heirloomRepository = &heirloomRepository;
    progressEvents = ProgressEventSender(&signalBus, &events);
}

void UpgradeHeirloomGameRule::Initialize() {
    subscriptions.emplace_back(_signalBus->Subscribe<HeirloomSignals::UpgradeHeirloomRequest>(
        [this](const HeirloomSignals::UpgradeHeirloomRequest& s) { UpgradeHeirloom(s.HeirloomModel); }));
}

// Both refusals come before anything is changed, so a false return leaves the shards and the
// heirloom as they were.
bool UpgradeHeirloomGameRule::UpgradeHeirloom(const HeirloomRepository::ModelPtr& model) {
    if (!model || !_heirloomRepository->IsModelInList(*model)) {
        engine::Debug::LogWarning("[UpgradeHeirloomGameRule] the heirloom is not stored; nothing upgraded");
        return false;
    }
    // Copied so that the check and the charge use one number, even if the upgrade sets a new
    // price. At a price of 12, 11 shards are refused and 12 are enough, leaving 0.
    const float price = model->UpgradePrice;
    if (Bridge().GetCountOf("shard") < price) {
        engine::Debug::LogWarning("[UpgradeHeirloomGameRule] not enough shards for the upgrade");
        return false;
    }
    Bridge().AddToInventory("shard", -price, nullptr);
    model->UpgradeHeirloom();
    _signalBus->TryFire(Signals::ViewSignals::UpdateHeirloomDescription{});
    progressEvents.Send("heirloom_upgraded");
    _signalBus->TryFire(Signals::ProgressSignals::SaveRequest{});
    return true;
}

// ---------------------------------------------------------------- sell

void SellHeirloomGameRule::Construct(engine::di::SignalBus& signalBus, HeirloomRepository& heirloomRepository,
                                     HeirloomSlotService& heirloomSlotService, Session::ISessionEvents& events) {
    _signalBus = &signalBus;
    _heirloomRepository = &heirloomRepository;
    _heirloomSlotService = &heirloomSlotService;
    progressEvents = ProgressEventSender(&signalBus, &events);
}

void SellHeirloomGameRule::Initialize() {
    subscriptions.emplace_back(_signalBus->Subscribe<HeirloomSignals::SellHeirloomRequest>(
        [this](const HeirloomSignals::SellHeirloomRequest& s) { SellHeirloom(s.HeirloomModel); }));
}

// Compares the stored pointer itself, so another model with the same Id is refused, as is a
// heirloom that has already left the repository; otherwise one heirloom could be paid for twice.
bool SellHeirloomGameRule::SellHeirloom(const HeirloomRepository::ModelPtr& model) {
    if (!model || _heirloomRepository->GetHeirloomModelById(model->Id) != model) {
        engine::Debug::LogWarning("[SellHeirloomGameRule] the heirloom is not stored; nothing sold");
        return false;
    }
    // Read before the bonus is switched off and the model removed, so neither can affect the
    // payout.
    const float price = model->TotalValue;
    // Must happen while selling, or the bonus would outlive the heirloom that gives it.
    if (model->GetState()) model->DeactivateHeirloomBonus();
    _heirloomRepository->RemoveHeirloom(model);
    Bridge().AddToInventory("shard", price, nullptr);
    _signalBus->TryFire(Signals::ViewSignals::UpdateHeirloomDescription{});
    progressEvents.Send("heirloom_sold");
    _signalBus->TryFire(Signals::ProgressSignals::SaveRequest{});
    return true;
}

// ---------------------------------------------------------------- equip and unequip

void AssignHeirloomGameRule::Construct(engine::di::SignalBus& signalBus, HeirloomSlotService& heirloomSlotService) {
    _signalBus = &signalBus;
    _heirloomSlotService = &heirloomSlotService;
}

void AssignHeirloomGameRule::Initialize() {
    subscriptions.emplace_back(_signalBus->Subscribe<HeirloomSignals::EquipHeirloomRequest>(
        [this](const HeirloomSignals::EquipHeirloomRequest& s) { SetHeirloom(s.HeirloomModel); }));
    subscriptions.emplace_back(_signalBus->Subscribe<HeirloomSignals::UnequipHeirloomRequest>(
        [this](const HeirloomSignals::UnequipHeirloomRequest& s) { ClearSlot(s.HeirloomModel); }));
}

// Places the heirloom first and switches its bonus on only if that worked, so there is no bonus
// without a slot. The view update and the save request go out in both cases; only a null or
// already equipped heirloom returns before them.
bool AssignHeirloomGameRule::SetHeirloom(const HeirloomRepository::ModelPtr& model) {
    if (!model) return false;
    // A second slot would apply the same bonus twice.
    if (_heirloomSlotService->GetSlotIdByModelId(model->Id)) {
        engine::Debug::LogWarning("[AssignHeirloomGameRule] the heirloom is equipped already");
        return false;
    }
    const bool placed = _heirloomSlotService->SetHeirloomToSlot(model);
    if (placed) model->ActivateHeirloomBonus();
    Changed(*_signalBus, false);
    return placed;
}

// Undoes SetHeirloom: the slot and the bonus have to go together, or the heirloom would keep
// working without a slot. A null model changes nothing and asks for no save.
void AssignHeirloomGameRule::ClearSlot(const HeirloomRepository::ModelPtr& model) {
    if (!model) return;
    _heirloomSlotService->RemoveHeirloomFromSlot(*model);
    model->DeactivateHeirloomBonus();
    Changed(*_signalBus, false);
}
