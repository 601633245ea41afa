/*
 * Plays one round of the tile-card game on a field stored as two parallel vectors, the kind and
 * the reward of each card. SetBet takes the coins and hands out the steps; Select then spends a
 * step and passes to Open, which draws a kind and lets CheckResultEffect pay it out. A line card
 * calls Open again for its whole row and column. Reset must come before the next bet.
 */
#include "economy/casino/TilesCardsGame.h"

#include <algorithm>
#include <cmath>

#include "economy/inventory/InventoryBridge.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/util/RandomTool.h"

namespace {

constexpr const char* coinRes = "coin";
constexpr const char* tokenRes = "token";
constexpr const char* lockRes = "lock";

InventoryBridge& bridge() { return InventoryBridge::Instance(); }

}  // namespace

// The vectors are sized from the clamped members, so _width and _height must stay declared before
// _field. A negative size gives an empty field.
TilesCardsGame::TilesCardsGame(int width, int height, std::function<double()> uniform)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _field(static_cast<size_t>(_width) * static_cast<size_t>(_height), CellType::Unopen),
      _rewardsField(_field.size(), 0.0f),
      uniform(uniform ? std::move(uniform) : std::function<double()>([] { return RandomTool::NextDouble(); })) {}

bool TilesCardsGame::SetBet(int bet) {
    if (_bet != 0) return false;
    _bet = bet;
    _started = true;
    if (!EffectsKeeper::Instance().TryUseEffect(Effect::CreateSpentResource(coinRes, static_cast<float>(bet)), true))
        return false;
    // Steps are set only after the coins are spent, so a refused bet adds none.
    _steps = StartSteps;
    return true;
}

void TilesCardsGame::Reset() {
    std::fill(_field.begin(), _field.end(), CellType::Unopen);
    std::fill(_rewardsField.begin(), _rewardsField.end(), 0.0f);
    _bet = 0;
    TokensWon = 0;
    LocksWon = 0;
    _openedCardCount = 0;
    _steps = 0;
}

bool TilesCardsGame::roll(const char* oddsId) { return uniform() <= bridge().GetCountOf(oddsId); }

// The odds are conditional: each roll is a new draw, made only if the ones before it sent it
// there. With bonus_token_chance 0.2 and empty_chance 0.5, the second roll yields Empty for 0.8 *
// 0.5 = 0.4 of the cards.
TilesCardsGame::CellType TilesCardsGame::drawType() {
    if (roll("bonus_token_chance")) return CellType::BonusToken;
    if (roll("empty_chance")) return CellType::Empty;
    if (roll("bonus_chance")) {
        if (roll("steps_chance")) return CellType::AdditionalSteps;
        if (roll("line_chance")) return CellType::Lines;
        return CellType::Empty;
    }
    return roll("additional_steps_5x") ? CellType::AdditionalSteps5X : CellType::Lock;
}

TilesCardsGame::CellType TilesCardsGame::Open(int i, int j) {
    if (!inside(i, j)) return CellType::Unopen;
    if (_field[at(i, j)] != CellType::Unopen) return _field[at(i, j)];
    ++_openedCardCount;
    const CellType type = drawType();
    // Stored before the effect runs: a line card's cross comes back to this card, and finding it
    // turned is what ends the recursion.
    _field[at(i, j)] = type;
    CheckResultEffect(i, j, type);
    return type;
}

// The step goes first, so a steps card turned with the last step leaves 0 + 1 = 1 and the game
// goes on.
TilesCardsGame::CellType TilesCardsGame::Select(int i, int j) {
    if (_steps > 0) --_steps;
    return Open(i, j);
}

void TilesCardsGame::AddSteps(int count) { _steps += count; }

void TilesCardsGame::CheckResultEffect(int i, int j, CellType type) {
    if (!inside(i, j)) return;
    float& reward = _rewardsField[at(i, j)];
    switch (type) {
        case CellType::AdditionalSteps:
            reward = 1;
            AddSteps(1);
            break;
        case CellType::AdditionalSteps5X:
            reward = 5;
            AddSteps(5);
            break;
        // With a bet of 5, a draw of 0.25 gives 1.25, or 12.5 tenths, rounded to 12 and paid as
        // 1.2 tokens.
        case CellType::BonusToken: {
            // Tokens in tenths, at least one tenth; halves go to the even tenth.
            const double tenths = std::nearbyint(std::max(uniform() * _bet, 0.1) * 10.0);
            const float tokens = static_cast<float>(tenths * 0.1);
            TokensWon += tokens;
            reward = tokens;
            bridge().AddToInventory(tokenRes, tokens, nullptr);
            break;
        }
        case CellType::Lock: {
            const float locks = static_cast<float>(_bet) * 0.2f;
            reward = locks;
            bridge().AddToInventory(lockRes, locks, nullptr);
            LocksWon += locks;
            break;
        }
        case CellType::Lines:
            // The whole cross through the card, without steps; crosses chain.
            for (int y = 0; y < _height; ++y) Open(i, y);
            for (int x = 0; x < _width; ++x) Open(x, j);
            break;
        case CellType::Empty:
        case CellType::Unopen:
            break;
    }
}

TilesCardsGame::CellType TilesCardsGame::GetCellType(int i, int j) const {
    return inside(i, j) ? _field[at(i, j)] : CellType::Unopen;
}

float TilesCardsGame::GetCellReward(int i, int j) const { return inside(i, j) ? _rewardsField[at(i, j)] : 0.0f; }
