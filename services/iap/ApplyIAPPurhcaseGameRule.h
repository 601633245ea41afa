#pragma once

#include "engine/di/SignalBus.h"

class Effect;
class Modification;
class PurchaseProduct;
namespace Session {
class IPopupsController;
}

namespace Purchasing {

// Where a granted real-money purchase is recorded in the profile.
class IIapPurchaseRecords {
public:
    virtual ~IIapPurchaseRecords() = default;
    virtual void AddIApPurchase(const Effect& buyEffect, const PurchaseProduct& product) = 0;
};

// The profile's purchase records (the data collection service's).
class ProfileIapPurchaseRecords final : public IIapPurchaseRecords {
public:
    void AddIApPurchase(const Effect& buyEffect, const PurchaseProduct& product) override;
};

}  // namespace Purchasing

// Grants a store purchase: applies its shop modification to the inventory,
// records a diamond or free pack in the profile, keeps the shop's own records
// (a bought offer, the monthly pack and its first claim) whether or not the
// shop is still open, and saves and uploads the profile at once.
class ApplyIAPPurhcaseGameRule {
public:
    ApplyIAPPurhcaseGameRule(engine::di::SignalBus& signalBus, Purchasing::IIapPurchaseRecords& records,
                             Session::IPopupsController* popups = nullptr);
    ~ApplyIAPPurhcaseGameRule();
    ApplyIAPPurhcaseGameRule(const ApplyIAPPurhcaseGameRule&) = delete;
    ApplyIAPPurhcaseGameRule& operator=(const ApplyIAPPurhcaseGameRule&) = delete;

    void Initialize();
    void Dispose();

    // True when the modification was applied; false (nothing changed) for an
    // absent product, an unknown modification or one whose rules refuse it.
    bool ApplyEffect(const PurchaseProduct* purchaseProduct);
    void CheckIApPurchase(const PurchaseProduct& product, const Modification& modification);

private:
    engine::di::SignalBus& _signalBus;
    Purchasing::IIapPurchaseRecords& records;
    Session::IPopupsController* popups;
    engine::di::ScopedSignalSubscription subscription;
};
