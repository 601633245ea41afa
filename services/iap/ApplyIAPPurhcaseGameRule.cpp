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
#include "persistence/profile/PlayerDataHandler.h"
#include "services/iap/PurchaseProduct.h"

namespace Purchasing {

void ProfileIapPurchaseRecords::AddIApPurchase(const Effect& buyEffect, const PurchaseProduct& product) {
    Data::PlayerData& profile = PlayerDataHandler::Instance().PlayerData();
    Data::IApPurchaseData record;
    record.BundleCost = static_cast<float>(product.Price.ToDouble());
    record.AdRevenue = buyEffect.TargetAmount;
    record.OfferRevenue = 0;
    record.ResourceType = buyEffect.TargetId;
    record.BuyTime = Network::Events::GameEvent::LocalNowText();
    record.BundleID = product.StoreId;
    profile.iApPurchaseAmount.push_back(record);
    profile.LastIApPurchase = record;
    profile.CurrencySpent += record.BundleCost;
}

}  // namespace Purchasing

ApplyIAPPurhcaseGameRule::ApplyIAPPurhcaseGameRule(engine::di::SignalBus& signalBus,
                                                   Purchasing::IIapPurchaseRecords& records)
    : _signalBus(signalBus), records(records) {}

ApplyIAPPurhcaseGameRule::~ApplyIAPPurhcaseGameRule() = default;

void ApplyIAPPurhcaseGameRule::Initialize() {
    subscription = engine::di::ScopedSignalSubscription(_signalBus.Subscribe<GameSignals::ApplyIapEffect>(
        [this](const GameSignals::ApplyIapEffect& signal) { ApplyEffect(signal.PurchaseProduct); }));
}

void ApplyIAPPurhcaseGameRule::Dispose() { subscription = {}; }

bool ApplyIAPPurhcaseGameRule::ApplyEffect(const PurchaseProduct* purchaseProduct) {
    if (!purchaseProduct) return false;
    std::shared_ptr<Modification> modification = ModificationsKeeper::Instance().GetById(purchaseProduct->ModificationID);
    if (!modification) {
        engine::Debug::LogError("[Purchase] no modification " + purchaseProduct->ModificationID + " to grant");
        return false;
    }
    if (!modification->TryDoEffect(false)) {
        engine::Debug::LogError("[Purchase] " + purchaseProduct->ModificationID + " cannot be applied");
        return false;
    }
    CheckIApPurchase(*purchaseProduct, *modification);
    _signalBus.Fire(Signals::ViewSignals::ShowBuyModficationEffect(modification.get()));
    _signalBus.Fire(Signals::ProgressSignals::ServerSaveRequest{});
    return true;
}

void ApplyIAPPurhcaseGameRule::CheckIApPurchase(const PurchaseProduct& product, const Modification& modification) {
    if (modification.DebugDescription != "IAP" && modification.DebugDescription != "IAP_TIME") return;
    for (const std::shared_ptr<Effect>& effect : EffectsKeeper::Instance().GetAllById(modification.ActivationEffectId)) {
        if (!effect || (effect->TargetId != "diamond" && effect->TargetId != "FREE")) continue;
        records.AddIApPurchase(*effect, product);
        Network::ServerApi::SendIApPurchaseEvent();
        return;
    }
    // Nothing to say what it granted: recorded nowhere rather than wrongly.
    engine::Debug::LogWarning("[Purchase] " + modification.Id + " grants no diamonds: no purchase record");
}
