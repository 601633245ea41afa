/*
 * Settles a coin flip in one call. BetLow and BetHigh only supply the winning rule; InitGame
 * counts the attempt, draws the number, checks and spends the bet, pays a win and reports. A
 * refusal returns early with Played still false.
 */
#include "economy/casino/BetGameManager.h"

#include <algorithm>
#include <cmath>

#include "economy/casino/ICasinoReports.h"
#include "economy/inventory/InventoryBridge.h"
#include "engine/core/Random.h"
#include "engine/text/NumberFormatter.h"
#include "engine/text/NumberParser.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/localization/LocalizationKeeper.h"

namespace {

constexpr const char* goldRes = "gold";
constexpr const char* casinoRes = "!casino";
constexpr const char* playCountRes = "!coinFlipPlayCount";

InventoryBridge& bridge() { return InventoryBridge::Instance(); }

}  // namespace

float BetGameManager::GetMaxBetAmount() { return bridge().GetCountOf(casinoRes) * 0.5f; }

float BetGameManager::GetBetAmount(std::string_view text) {
    // The parser refuses NaN, the infinities and out-of-range numbers.
    return engine::text::ParseFloat(text).value_or(0.0f);
}

std::string BetGameManager::BetHint(std::string_view text) {
    const float max = GetMaxBetAmount();
    return GetBetAmount(text) > max ? "Max bet is " + engine::text::ToString(max) : std::string();
}

BetGameManager::Outcome BetGameManager::BetLow(std::string_view betText) {
    // A score of exactly 500 wins neither call: low needs 0 to 499, high 501 to 999.
    return InitGame([](int score) { return score < betScore; }, betText);
}

BetGameManager::Outcome BetGameManager::BetHigh(std::string_view betText) {
    return InitGame([](int score) { return score > betScore; }, betText);
}

BetGameManager::Outcome BetGameManager::InitGame(const std::function<bool(int score)>& winRule,
                                                 std::string_view betText) {
    Outcome outcome;
    // The count and the draw precede the checks, so a refused bet also raises the count and fills
    // Score and Win; callers must test Played.
    bridge().AddToInventory(playCountRes, 1, nullptr);
    outcome.Score = engine::Random::Range(0, 2 * betScore);
    outcome.Win = winRule && winRule(outcome.Score);
    const float bet = GetBetAmount(betText);
    outcome.Bet = bet;
    // Unreadable text arrives here as 0.
    if (!(bet > 0)) {
        outcome.Message = "Bet should be higher then 0";
        return outcome;
    }
    // The maximum itself is allowed: with a "!casino" count of 30, a bet of 15 passes and 16 does
    // not.
    if (bet > GetMaxBetAmount()) return outcome;
    if (!EffectsKeeper::Instance().TryUseEffect(Effect::CreateSpentResource(goldRes, bet), true)) {
        outcome.Message = LocalizationKeeper::Format("Not enough gold. You have {0} gold",
                                                     {engine::text::ToString(bridge().GetCountOf(goldRes), "F2")});
        return outcome;
    }
    outcome.Played = true;
    outcome.Face = LocalizationKeeper::Instance().Localize(outcome.Score > betScore ? headsLoc : tailsLoc);
    // Settled with the spend: the animation only shows it.
    if (outcome.Win) {
        // The stake is already spent, so a bet of 10 pays 20 and gains 10. The icons stop at 20.
        outcome.Payout = 2 * bet;
        outcome.WinIcons = static_cast<int>(std::min(20.0f, outcome.Payout));
        bridge().AddToInventory(goldRes, outcome.Payout, nullptr);
    }
    // Comes after the gold has moved, so the save request follows the settled result.
    if (reports) {
        reports->SendProgressEvent(outcome.Win ? "casino_win" : "casino_lose");
        reports->FireSaveRequest();
    }
    return outcome;
}
