/*
 * Keeps the shop's records in the player profile: monthly packs, bought offers, diamonds spent and
 * the deal of the day. A purchase made through the store ends in RecordStoreGrant, while diamond
 * rows and ad rewards go through ApplyWithoutStore, which checks the row, applies its effects and
 * only then records the result. Both paths share StartMonthlyPack and the OfferBought test.
 * DailyDealHelper stores the drawn row with its date, so the same deal comes back until the local
 * day changes.
 */
#include "screens/shop/ShopData.h"

#include <algorithm>
#include <cmath>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/DateTimeFormatter.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/session/IPopupsController.h"
#include "framework/session/ISessionProfile.h"
#include "persistence/profile/PlayerDataHandler.h"

std::unique_ptr<KeeperItem> IAPItem::Clone() const { return std::make_unique<IAPItem>(*this); }

void IAPItem::Describe(engine::reflect::TypeBuilder<IAPItem>& type) {
    type.Base<KeeperItem>()
        .Field("DebugDescription", &IAPItem::DebugDescription)
        .Field("ModificationId", &IAPItem::ModificationId)
        .Field("StoreId", &IAPItem::StoreId)
        .Field("StoreTab", &IAPItem::StoreTab)
        .Field("Price", &IAPItem::Price)
        .Field("Value", &IAPItem::Value)
        .Field("PriceType", &IAPItem::PriceType);
}

IapKeeper::IapKeeper(Token) {}
IapKeeper::~IapKeeper() = default;
REGISTER_KEEPER(IapKeeper);

namespace ShopPurchases {

namespace {

// Null until the data handler exists. Its callers then report nothing bought or skip the record,
// and they fetch the pointer anew each time instead of keeping it.
Data::PlayerData* Profile() {
    return PlayerDataHandler::HasInstance() ? &PlayerDataHandler::Instance().PlayerData() : nullptr;
}

}  // namespace

// Any record counts as running; neither its dates nor NeedToRemove are looked at here.
bool MonthlyPackRunning() {
    const Data::PlayerData* profile = Profile();
    return profile && !profile->TimeExtendedPurchases.empty();
}

bool OfferBought(const std::string& rowId) {
    const Data::PlayerData* profile = Profile();
    if (!profile) return false;
    const auto& bought = profile->BoughtOffers;
    return std::find(bought.begin(), bought.end(), rowId) != bought.end();
}

void StartMonthlyPack(Session::IPopupsController* popups) {
    Data::PlayerData* profile = Profile();
    if (!profile) return;
    Data::TimeExtendedIApPurchaseData record;
    // Only the date is kept, so a pack bought at 23:50 starts on the same day as one bought at
    // 08:00.
    record.StartDate = engine::Time::Current().Now().Date();
    record.LastAddDate = engine::DateTime::MinValue();
    record.DaysOfWork = 30;
    record.DailyBonusAmmount = 5;
    record.ResourceId = "diamond";
    record.NeedToRemove = false;
    profile->TimeExtendedPurchases.push_back(record);
    if (!popups) return;
    // The record is already in the profile, so a popup that is missing or of another type costs
    // only the display. Setup gets the index of the new record: with two older ones the size is
    // now 3 and the index 2.
    if (auto* popup = dynamic_cast<Session::IClaimMonthPruchasePopup*>(
            popups->Show(Session::PopupType::ClaimMonthPruchasePopup)))
        popup->Setup({profile->TimeExtendedPurchases.size() - 1, record.StartDate, record.LastAddDate,
                      record.DaysOfWork});
}

void RecordStoreGrant(const Modification& row, Session::IPopupsController* popups) {
    if (row.Id == ShopKinds::MonthlyPackId) StartMonthlyPack(popups);
    // The test keeps a row's id from being listed twice when the same offer is granted again.
    if (row.DebugDescription == ShopKinds::Offer && !OfferBought(row.Id)) {
        if (Data::PlayerData* profile = Profile()) profile->BoughtOffers.push_back(row.Id);
    }
}

// Stops at the first matching effect, so further diamond effects of the row are not added up. When
// it returns false, amount is left as the caller set it.
bool DiamondEffect(const Modification& row, float& amount) {
    for (const std::shared_ptr<Effect>& effect : EffectsKeeper::Instance().GetAllById(row.ActivationEffectId)) {
        if (!effect || effect->TargetId != "diamond") continue;
        amount = effect->TargetAmount;
        return true;
    }
    return false;
}

void RecordDiamondSpending(const Modification& row) {
    if (row.ModificationType != ShopKinds::BoostTab && row.ModificationType != ShopKinds::SalesTab) return;
    float d = 0;
    if (!DiamondEffect(row, d)) return;
    // A price is negative, so subtracting it raises the counter: d = -50 adds 50 to HCPB and
    // reports 50 in the event. The cast drops fractions for the counter only: -2.5 adds 2 but
    // reports 2.5.
    if (Data::PlayerData* profile = Profile()) profile->HCPB -= static_cast<int32_t>(d);
    if (PlayerDataHandler::HasInstance()) PlayerDataHandler::Instance().AddHCPurchaseEvent("HCPB", -d, row.Id);
}

bool ApplyWithoutStore(const std::string& rowId, Session::IPopupsController* popups) {
    const std::shared_ptr<Modification> row = ModificationsKeeper::Instance().GetById(rowId);
    if (!row) {
        engine::Debug::LogWarning("[Shop] no shop row " + rowId);
        return false;
    }
    // This boost must sit in the boost tab and have a diamond effect that the stock covers. With
    // 30 diamonds and a price of -50 the sum is -20, so it is refused before any effect runs.
    if (row->Id == ShopKinds::InstantBoostId) {
        float price = 0;
        if (row->ModificationType != ShopKinds::BoostTab || !DiamondEffect(*row, price) ||
            InventoryBridge::Instance().GetCountOf("diamond") + price < 0)
            return false;
    }
    // Returns before TryDoEffect, so for this row the new record is all that is applied; a second
    // pack is refused while a record exists.
    if (row->Id == ShopKinds::MonthlyPackId) {
        if (MonthlyPackRunning()) return false;
        StartMonthlyPack(popups);
        return true;
    }
    // The effects check the diamonds and pay them in one step: a second tap
    // in the same frame finds the stock already lowered.
    if (!row->TryDoEffect(false)) return false;
    engine::Debug::Log("[Shop] " + row->Id + " paid");
    // Comes after the effects have succeeded, so a refused payment leaves no spending and no
    // bought offer behind.
    RecordDiamondSpending(*row);
    if (row->DebugDescription == ShopKinds::Offer && !OfferBought(row->Id)) {
        if (Data::PlayerData* profile = Profile()) profile->BoughtOffers.push_back(row->Id);
    }
    return true;
}

}  // namespace ShopPurchases

// Compares calendar days, not elapsed hours: a deal chosen at 23:50 is out of date ten minutes
// later. A missing id or an unreadable date also counts as out of date and leads to a new draw.
bool DailyDealHelper::isDailyDealActual() {
    if (!PlayerDataHandler::HasInstance()) return false;
    const Data::PlayerData& profile = PlayerDataHandler::Instance().PlayerData();
    if (profile.currentDailyDealModificationId.empty()) return false;
    const std::optional<engine::DateTime> chosen = engine::text::ParseDateTime(profile.lastDailyDealChooseDate);
    return chosen && chosen->Date() == engine::Time::Current().Now().Date();
}

void DailyDealHelper::saveChoosedModification(const Modification& row) {
    if (!PlayerDataHandler::HasInstance()) return;
    Data::PlayerData& profile = PlayerDataHandler::Instance().PlayerData();
    // The text is read back by ParseDateTime, so NowText must keep to a format which that function
    // understands.
    profile.lastDailyDealChooseDate = PlayerDataHandler::NowText();
    profile.currentDailyDealModificationId = row.Id;
}

std::shared_ptr<Modification> DailyDealHelper::getCurrentDailyDealModification() {
    if (isDailyDealActual())
        return ModificationsKeeper::Instance().GetById(PlayerDataHandler::Instance().PlayerData().currentDailyDealModificationId);
    std::vector<std::shared_ptr<Modification>> deals;
    // Rows with an exclamation mark in their id never enter the draw.
    for (const auto& row : ModificationsKeeper::Instance().GetByModificationType(ShopKinds::SalesTab))
        if (row && row->Id.find('!') == std::string::npos) deals.push_back(row);
    if (deals.empty()) return nullptr;
    // The result is used as an index, so Range must leave out its upper bound: three deals allow
    // 0, 1 and 2.
    const std::shared_ptr<Modification>& deal = deals[engine::Random::Range(0, static_cast<int>(deals.size()))];
    // Saving the draw makes later calls on the same day return this row instead of drawing again.
    saveChoosedModification(*deal);
    return deal;
}
