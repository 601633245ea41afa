#pragma once

#include <functional>
#include <string>
#include <string_view>

class ICasinoReports;

// The coin flip: a bet in gold, typed by the player, doubled or lost on a
// call of low or high against a number from 0 to 999. The screen shows the
// outcome; the model settles it at once, so leaving during the coin's
// animation loses nothing.
class BetGameManager {
public:
    static constexpr int betScore = 500;
    static constexpr std::string_view headsLoc = "Heads_loc";
    static constexpr std::string_view tailsLoc = "Tails_loc";

    struct Outcome {
        // The flip happened: the stake was spent and the result settled.
        bool Played = false;
        // The refusal for the information popup; empty when played or when
        // the bet was over the maximum (refused without a message).
        std::string Message;
        int Score = 0;
        bool Win = false;
        // The localized face the coin lands on.
        std::string Face;
        float Bet = 0;
        // Gold added: twice the bet on a win.
        float Payout = 0;
        // The collect effect's icons.
        int WinIcons = 0;
    };

    explicit BetGameManager(ICasinoReports* reports = nullptr) : reports(reports) {}

    // Half the count of "!casino".
    static float GetMaxBetAmount();
    // The typed text as a number in the invariant culture; 0 for text that is
    // no finite number ("NaN", "Infinity", "1e39", words).
    static float GetBetAmount(std::string_view text);
    // "Max bet is " + the maximum while the typed bet is over it, else empty.
    static std::string BetHint(std::string_view text);

    Outcome BetLow(std::string_view betText);
    Outcome BetHigh(std::string_view betText);
    Outcome InitGame(const std::function<bool(int score)>& winRule, std::string_view betText);

private:
    ICasinoReports* reports;
};
