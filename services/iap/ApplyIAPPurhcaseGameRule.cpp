/*
 * Turns a purchase signal into a grant: looks up the product's modification, applies it, then
 * records it, announces it and asks for a save. Initialize starts listening and Dispose stops;
 * ApplyEffect can also be called directly. The steps after the grant run only if it succeeded, so
 * a refused purchase leaves no record and triggers no save.
 */
#include "services/iap/ApplyIAPPurhcaseGameRule.h"

#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/core/Debug.h"
#include "framework/config/Constants.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "framework/signals/ViewSignals.h"
#include "persistence/analytics/GameEvent.h"
#include "persistence/network/ServerApi.h"
#include "persistence/profile/GameDataCollectionService.h"
#include "screens/shop/ShopData.h"
#include "services/iap/PurchaseProduct.h"

namespace Purchasing {

void ProfileIapPurchaseRecords::AddIApPurchase(const Effect& buyEffect, const PurchaseProduct& product) {
    // The price is narrowed to float for the record, so it is approximate: 4.99 is stored as the
    // nearest float.
    GameDataCollectionService::AddIApPurchase(buyEffect, static_cast<float>(product.Price.ToDouble()), product.StoreId);
}

}  // namespace Purchasing

ApplyIAPPurhcaseGameRule::ApplyIAPPurhcaseGameRule(engine::di::SignalBus& signalBus,
                                                   Purchasing::IIapPurchaseRecords& records,
                                                   Session::IPopupsController* popups)
    : _signalBus(signalBus), records(records), popups(popups) {}

ApplyIAPPurhcaseGameRule::~ApplyIAPPurhcaseGameRule() = default;

void ApplyIAPPurhcaseGameRule::Initialize() {
    // The handler captures this, so the subscription must not outlive the rule; holding it as a
    // scoped member ties the two together.
    subscription = engine::di::ScopedSignalSubscription(_signalBus.Subscribe<GameSignals::ApplyIapEffect>(
        [this](const GameSignals::ApplyIapEffect& signal) { ApplyEffect(signal.PurchaseProduct); }));
}

// Assigning an empty subscription releases the current one; calling it again, or before
// Initialize, does no harm.
void ApplyIAPPurhcaseGameRule::Dispose() { subscription = {}; }

bool ApplyIAPPurhcaseGameRule::ApplyEffect(const PurchaseProduct* purchaseProduct) {
    if (!purchaseProduct) return false;
    std::shared_ptr<Modification> modification = ModificationsKeeper::Instance().GetById(purchaseProduct->ModificationID);
    if (!modification) {
        engine::Debug::LogError("[Purchase] no modification " + purchaseProduct->ModificationID + " to grant");
        return false;
    }
    // The gate for everything below: a refusal returns before any record, signal or save.
    if (!modification->TryDoEffect(false)) {
        engine::Debug::LogError("[Purchase] " + purchaseProduct->ModificationID + " cannot be applied");
        return false;
    }
    CheckIApPurchase(*purchaseProduct, *modification);
    ShopPurchases::RecordStoreGrant(*modification, popups);
    // Passes a raw pointer; the local shared_ptr keeps the modification alive during the call.
    _signalBus.Fire(Signals::ViewSignals::ShowBuyModficationEffect(modification.get()));
    // Fired last, so the save is requested after the grant and both kinds of record are in place.
    _signalBus.Fire(Signals::ProgressSignals::ServerSaveRequest{});
    return true;
}

void ApplyIAPPurhcaseGameRule::CheckIApPurchase(const PurchaseProduct& product, const Modification& modification) {
    // Other modifications leave silently, without the warning below, which is meant for store
    // packs alone.
    if (modification.DebugDescription != "IAP" && modification.DebugDescription != "IAP_TIME") return;
    // Stops at the first match, so a purchase gives at most one record and one event: with targets
    // "gold", "diamond", "FREE", only "diamond" is recorded.
    for (const std::shared_ptr<Effect>& effect : EffectsKeeper::Instance().GetAllById(modification.ActivationEffectId)) {
        if (!effect || (effect->TargetId != "diamond" && effect->TargetId != "FREE")) continue;
        records.AddIApPurchase(*effect, product);
        Network::ServerApi::SendIApPurchaseEvent();
        return;
    }
    // Nothing to say what it granted: recorded nowhere rather than wrongly.
    engine::Debug::LogWarning("[Purchase] " + modification.Id + " grants no diamonds: no purchase record");
}
