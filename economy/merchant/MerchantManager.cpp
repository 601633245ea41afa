/*
 * Rolls a random trade, replaces it on a timer and sells it for coins. Start and
 * TimerRestartCallback both generate a deal and schedule the next callback, so the cycle keeps
 * itself going; RespawnMerchant enters it early. MakeDeal empties the current deal, and the slot
 * stays empty until the next GenerateDeal.
 */
#include "economy/merchant/MerchantManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/inventory/InventoryBridge.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectHelper.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/time/Timer.h"
#include "framework/time/TimerEventArgs.h"

namespace {

constexpr const char* goldRes = "gold";
constexpr const char* coinRes = "coin";

InventoryBridge& bridge() { return InventoryBridge::Instance(); }

}  // namespace

MerchantManager::MerchantManager() = default;
MerchantManager::~MerchantManager() = default;

const std::vector<std::pair<std::string, float>>& MerchantManager::MerchantDeals() {
    static const std::vector<std::pair<std::string, float>> deals = {
        {"spear", 1},     {"sword", 2}, {"block", 0.5f}, {"structure", 3}, {"bronze", 5}, {"supplies", 2},
        {"frame", 500},   {"token", 1}, {"glass", 50},   {"plank", 10},    {"brick", 20}};
    return deals;
}

int32_t MerchantManager::DealCost(float goldMax, float r2, float scale, int32_t count) {
    const float cost = goldMax * r2 * 10.0f / scale * static_cast<float>(count);
    // A large gold maximum must not wrap the price round to a small or
    // negative number.
    if (!(cost > 0)) return 0;
    // 2147483648 is 2^31, which a float holds exactly, while the largest int is one less and has
    // no exact float. Casting a value this large would be undefined.
    if (cost >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(cost);
}

void MerchantManager::GenerateDeal() {
    const auto& deals = MerchantDeals();
    const auto& [resourceId, scale] = deals[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(deals.size())))];
    const auto gold = bridge().GetById(goldRes);
    const float goldMax = gold ? gold->MaxCount.Value() : 100.0f;
    const float r1 = engine::Random::Value();
    const float r2 = engine::Random::Value();
    MerchantDeal deal;
    deal.ResourceId = resourceId;
    // Brick has scale 20, so r1 = 0.25 gives 5 + 10 = 15. Block has scale 0.5 and stays below 1,
    // so it is raised to 1.
    deal.Count = std::max(1, static_cast<int32_t>(scale * r1 + scale * 0.5f));
    // With a gold maximum of 100, r2 = 0.5, scale 20 and count 15, the cost is 25 a piece, 375 in
    // all.
    deal.Cost = DealCost(goldMax, r2, scale, deal.Count);
    _deal = std::move(deal);
}

void MerchantManager::RestartTimer(int deltaTime) {
    Timer* timer = Timer::Instance();
    if (!timer) return;
    // Dropping the old subscription keeps a single pending merchant when the respawn comes early.
    timer->RemoveSubscription(MerchantTimerDescription);
    timer->InvokeByTimer(static_cast<float>(deltaTime), MerchantTimerDescription,
                         [self = engine::Handle<MerchantManager>(this)](const TimerEventArgs& args) {
                             if (MerchantManager* merchant = self.Get()) merchant->TimerRestartCallback(args);
                         });
    _nextMerchantTime = Timer::GetTimestamp() + static_cast<int64_t>(deltaTime) * 1000;
}

void MerchantManager::TimerRestartCallback(const TimerEventArgs&) {
    GenerateDeal();
    RestartTimer(engine::Random::Range(_miTimerTime, _maxTimerTime));
    // Invoked last, so listeners find the new deal and the new arrival time in place.
    OnUpdate.Invoke([](const std::string& what) { engine::Debug::LogError("[MerchantManager] OnUpdate: " + what); });
}

void MerchantManager::RespawnMerchant() { TimerRestartCallback(TimerEventArgs(Timer::GetTimestamp(), 0, TimerEventType::None)); }

void MerchantManager::Start() {
    GenerateDeal();
    RestartTimer(engine::Random::Range(_miTimerTime, _maxTimerTime));
}

bool MerchantManager::MakeDeal(const engine::RectTransform* pointOfEffect) {
    // Without a deal there is nothing to pay for.
    if (!_deal) return false;
    // A copy, so the goods stay known whatever happens to _deal during the payment.
    const MerchantDeal deal = *_deal;
    if (!EffectsKeeper::Instance().TryUseEffect(Effect::CreateSpentResource(coinRes, static_cast<float>(deal.Cost)),
                                                true))
        return false;
    if (pointOfEffect) {
        const auto resource = ResourcesKeeper::Instance().GetById(deal.ResourceId);
        // At most 20 icons fly, however large the deal; the full count is still added below.
        EffectHelper::CreateResourceBoughtEffect(*pointOfEffect, resource ? resource->IconId : deal.ResourceId,
                                                 static_cast<float>(std::min(20, deal.Count)));
    }
    bridge().AddToInventory(deal.ResourceId, static_cast<float>(deal.Count), nullptr);
    _deal.reset();
    return true;
}
