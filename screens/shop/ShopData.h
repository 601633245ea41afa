#pragma once

#include <memory>
#include <string>

#include "framework/keepers/Keeper.h"
#include "framework/keepers/KeeperItem.h"

namespace Session {
class IPopupsController;
}
class Modification;

// A shop row sold through the store; Price is what the shop shows (0 reads "free").
class IAPItem final : public KeeperItem {
public:
    std::string DebugDescription;
    std::string ModificationId;
    std::string StoreId;
    std::string StoreTab;
    float Price = 0;
    float Value = 0;
    std::string PriceType;

    std::unique_ptr<KeeperItem> Clone() const override;
    static void Describe(engine::reflect::TypeBuilder<IAPItem>& type);
};

class IapKeeper final : public Keeper<IapKeeper, IAPItem> {
public:
    explicit IapKeeper(Token);
    ~IapKeeper() override;
    std::string DebugDescription;
};

// The kinds of payment a shop row names in its DebugDescription.
namespace ShopKinds {
constexpr const char* Iap = "IAP";
constexpr const char* Free = "FREE";
constexpr const char* Offer = "OFFER";
constexpr const char* IapMonth = "IAP_TIME";
constexpr const char* BoostTab = "BoostTab_boost";
constexpr const char* DiamondsTab = "BoostTab_diamonds";
constexpr const char* SalesTab = "BoostTab_dailyDeals";
constexpr const char* MonthlyPackId = "pack_monthly";
constexpr const char* InstantBoostId = "boost_instant";
}  // namespace ShopKinds

// What the shop keeps in the profile when something is paid for. These run
// in the payment's own path, whatever is on screen: a shop closed before the
// store or the ad answers must not lose what was paid.
namespace ShopPurchases {
// The 30-day record of the monthly pack, added to the profile; its first claim
// opens at once when popups are given.
void StartMonthlyPack(Session::IPopupsController* popups);
// After the store granted a shop row: the offer is marked bought, the monthly
// pack starts.
void RecordStoreGrant(const Modification& row, Session::IPopupsController* popups);
// The diamonds a boost or daily deal cost: HCPB and its purchase event.
void RecordDiamondSpending(const Modification& row);
// The first "diamond" activation effect's amount (negative for a price), or
// nothing when the row has none.
bool DiamondEffect(const Modification& row, float& amount);
// Pays a diamond row or gives an ad's reward, looked up by id, so an answer
// that comes after the shop closed still pays out. False when nothing was applied.
bool ApplyWithoutStore(const std::string& rowId, Session::IPopupsController* popups);
bool MonthlyPackRunning();
bool OfferBought(const std::string& rowId);
}  // namespace ShopPurchases

// One deal a local day, drawn among the daily-deal rows.
class DailyDealHelper {
public:
    static std::shared_ptr<Modification> getCurrentDailyDealModification();
    static bool isDailyDealActual();
    static void saveChoosedModification(const Modification& row);
};
