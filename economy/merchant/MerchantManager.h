#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "economy/merchant/MerchantDeal.h"
#include "framework/keepers/KeeperEvent.h"
#include "framework/singletons/TesselSingleton.h"

class TimerEventArgs;
namespace engine {
class RectTransform;
}

// The wandering merchant of the market: one deal at a time, a new merchant
// every three to five minutes, or at once for a diamond (the deal panel pays
// it and calls RespawnMerchant).
class MerchantManager : public TesselSingleton<MerchantManager> {
public:
    static constexpr const char* MerchantTimerDescription = "Merchant timer";

    MerchantManager();
    ~MerchantManager() override;

    // After each new merchant.
    KeeperEvent<> OnUpdate;

    int64_t NextMerchantTime() const { return _nextMerchantTime; }
    const std::optional<MerchantDeal>& CurrentDeal() const { return _deal; }

    // A random good of the table, in an amount around its scale, priced from
    // the gold maximum.
    void GenerateDeal();
    // The merchant comes in deltaTime seconds, replacing the pending one.
    void RestartTimer(int deltaTime);
    void TimerRestartCallback(const TimerEventArgs& args);
    void RespawnMerchant();
    // Pays the deal's coins, flies its icons from pointOfEffect (may be null),
    // adds the goods and clears the deal. False, with nothing changed, when
    // there is no deal or the coins do not cover it.
    bool MakeDeal(const engine::RectTransform* pointOfEffect);

    // The goods on offer and their amount scales, in order.
    static const std::vector<std::pair<std::string, float>>& MerchantDeals();
    // trunc(goldMax x r2 x 10 / scale x count) in single precision, kept
    // within 0 and the largest int.
    static int32_t DealCost(float goldMax, float r2, float scale, int32_t count);

protected:
    void Start() override;

private:
    int64_t _nextMerchantTime = 0;
    std::optional<MerchantDeal> _deal;
    int _maxTimerTime = 300;
    int _miTimerTime = 180;
};
