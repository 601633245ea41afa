/*
 * Takes stakes for a card tile game and passes cell clicks on to it; OnBetClick places the bet,
 * and ButtonClicked refuses clicks once no move is left.
 */
#include "economy/casino/TileGameManager.h"

#include "economy/casino/ICasinoReports.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Technologies.h"

TileGameManager::TileGameManager(ICasinoReports* reports, std::function<double()> uniform)
    : reports(reports), _game(Width, Height, std::move(uniform)) {}

int TileGameManager::BetForButton(int btnID) {
    switch (btnID) {
        case 0:
            return 5;
        case 1:
            return 50;
        case 2:
            return 500;
        default:
            return 0;
    }
}

bool TileGameManager::LargeBetsOffered() { return Technologies::IsOpen(Technologies::Risk); }
bool TileGameManager::Offered() { return Technologies::IsOpen(Technologies::Gambling); }

std::string TileGameManager::OnBetClick(int btnID) {
    const int bet = BetForButton(btnID);
    if (bet <= 0) return "Not enough funds";
    // A finished board is reset before the bet; one still in play goes to SetBet as it is.
    if (!_game.CanMove()) _game.Reset();
    if (!_game.SetBet(bet)) return "Not enough funds";
    InventoryBridge::Instance().AddToInventory("!cardFlipPlayCount", 1, nullptr);
    _gameStartedOnce = true;
    return {};
}

bool TileGameManager::ButtonClicked(int x, int y) {
    if (!_game.CanMove()) return false;
    // The bounds must be tested before GetCellType reads the cell.
    if (x < 0 || y < 0 || x >= Width || y >= Height) return false;
    if (_game.GetCellType(x, y) != TilesCardsGame::CellType::Unopen) return false;
    _game.Select(x, y);
    // A move was possible on entry, so this click ended the game and one save is requested.
    if (!_game.CanMove() && reports) reports->FireSaveRequest();
    return true;
}
