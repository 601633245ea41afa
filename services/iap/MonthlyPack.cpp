/*
 * Turns the grant of the monthly pack into a claimable record. Initialize listens for the signal
 * that a modification was bought, appends a new record to the profile's timed purchases and opens
 * the claim popup for it. Construct must come first, since the subscription is made on the bus it
 * stores, and Dispose ends the listening.
 */
#include "services/iap/MonthlyPack.h"

#include "economy/modifications/Modification.h"
#include "engine/core/Clock.h"
#include "framework/session/IPopupsController.h"
#include "framework/session/ISessionProfile.h"
#include "framework/signals/ViewSignals.h"
#include "persistence/profile/PlayerDataHandler.h"

namespace Purchasing {

// LastAddDate starts at the earliest date there is, so it lies before StartDate and stands for no
// claim yet.
Data::TimeExtendedIApPurchaseData MonthlyPack::NewRecord(engine::DateTime localNow) {
    Data::TimeExtendedIApPurchaseData record;
    record.StartDate = localNow.Date();
    record.LastAddDate = engine::DateTime::MinValue();
    record.DaysOfWork = DaysOfWork;
    record.DailyBonusAmmount = DailyBonus;
    record.ResourceId = "diamond";
    record.NeedToRemove = false;
    return record;
}

void MonthlyPackStarter::Construct(engine::di::SignalBus& bus, Session::IPopupsController& popupsController) {
    signalBus = &bus;
    popups = &popupsController;
}

void MonthlyPackStarter::Initialize() {
    subscription = engine::di::ScopedSignalSubscription(signalBus->Subscribe<Signals::ViewSignals::ShowBuyModficationEffect>(
        [this](const Signals::ViewSignals::ShowBuyModficationEffect& signal) {
            // Purchases of other modifications raise the same signal.
            if (!signal.BoughtModification || signal.BoughtModification->Id != MonthlyPack::ModificationId) return;
            auto& packs = PlayerDataHandler::Instance().PlayerData().TimeExtendedPurchases;
            // Packs already held stay in the list; with two there, the new one is handed to the
            // popup as index 2.
            packs.push_back(MonthlyPack::NewRecord(engine::Time::Current().Now()));
            const Data::TimeExtendedIApPurchaseData& pack = packs.back();
            if (auto* popup = dynamic_cast<Session::IClaimMonthPruchasePopup*>(
                    popups->Show(Session::PopupType::ClaimMonthPruchasePopup)))
                popup->Setup({packs.size() - 1, pack.StartDate, pack.LastAddDate, pack.DaysOfWork});
        }));
}

}  // namespace Purchasing
