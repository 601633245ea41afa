#pragma once

#include <string>

#include "economy/casino/TilesCardsGame.h"

class ICasinoReports;

// The tile-card game as its screen drives it: the bet buttons, the card taps
// and the save when a game ends. The screen draws the field from Game().
class TileGameManager {
public:
    static constexpr int Width = 6;
    static constexpr int Height = 6;

    explicit TileGameManager(ICasinoReports* reports = nullptr, std::function<double()> uniform = {});

    // 0 -> 5, 1 -> 50, 2 -> 500 coins; any other id 0.
    static int BetForButton(int btnID);
    // The two larger bets need "Risk".
    static bool LargeBetsOffered();
    // The Gambling technology opens the game.
    static bool Offered();

    // Resets an ended game, then bets. Empty on success, else the refusal
    // for the information popup ("Not enough funds"). A button with no bet
    // is refused: a game of 0 coins would pay for nothing.
    std::string OnBetClick(int btnID);
    // Turns the card while the game can move and the card is face-down; a
    // game that ends here asks for a save. False when nothing was turned.
    bool ButtonClicked(int x, int y);

    const TilesCardsGame& Game() const { return _game; }
    bool GameStartedOnce() const { return _gameStartedOnce; }

private:
    ICasinoReports* reports;
    TilesCardsGame _game;
    bool _gameStartedOnce = false;
};
