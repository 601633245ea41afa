#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The rules of the tile-card game: a field of face-down cards, a coin bet and
// a number of steps; each card turned draws its kind from odds kept as
// inventory counts and pays tokens, locks or more steps.
class TilesCardsGame {
public:
    enum class CellType : int32_t {
        Unopen = 0,
        Empty = 1,
        AdditionalSteps = 2,
        BonusToken = 3,
        Lines = 4,
        Lock = 5,
        AdditionalSteps5X = 6,
    };

    static constexpr int StartSteps = 5;

    // uniform: a draw in [0, 1); the game's random helper when empty.
    TilesCardsGame(int width, int height, std::function<double()> uniform = {});

    // Fails while a bet is set. Otherwise the bet is recorded and the game
    // started; false when the coins do not cover it (the bet then stays until
    // Reset), else the coins are spent and the steps set.
    bool SetBet(int bet);
    // Every card face-down, nothing won, no bet, no steps; Started stays.
    void Reset();
    // Turns a card without spending a step. Outside the field: Unopen and
    // nothing changes; an already turned card: its kind.
    CellType Open(int i, int j);
    // One step (when any is left), then Open.
    CellType Select(int i, int j);
    void AddSteps(int count);
    void CheckResultEffect(int i, int j, CellType type);
    CellType GetCellType(int i, int j) const;
    float GetCellReward(int i, int j) const;

    bool CanMove() const { return _openedCardCount < _width * _height && _steps != 0; }
    int StepsLeft() const { return _steps; }
    bool Started() const { return _started; }
    int Bet() const { return _bet; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    float LocksWon = 0;
    float TokensWon = 0;

private:
    bool inside(int i, int j) const { return i >= 0 && j >= 0 && i < _width && j < _height; }
    size_t at(int i, int j) const { return static_cast<size_t>(i) * static_cast<size_t>(_height) + static_cast<size_t>(j); }
    // A draw at most the count of the named odds item.
    bool roll(const char* oddsId);
    CellType drawType();

    bool _started = false;
    int _width = 0;
    int _height = 0;
    std::vector<CellType> _field;
    std::vector<float> _rewardsField;
    int _steps = 0;
    int _bet = 0;
    int _openedCardCount = 0;
    std::function<double()> uniform;
};
