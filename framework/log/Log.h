/*
 * Collects tags and free text into a single line for the engine log. A tag method picks a template
 * from Tag, fills in its values and appends the result to message, so the order of calls is the
 * order in the line. Such a method returns the builder itself, which makes chaining work; a print
 * call ends the chain because it returns nothing. Printing does not empty message, so a reused
 * builder carries the old text along.
 */
#pragma once

#include <string>
#include <string_view>

namespace Utils {

// Used only by reference here, so the header does without the definition; Log.cpp includes it.
class Currency;

// Builds one log line from fixed bracketed tags and free text, then writes it
// to the engine log. One builder per line: `Log().Offline().Custom(text).PrintLog();`
class Log {
public:
    // Trailing blanks are part of the texts: some tags end in one, others do not.
    struct Tag {
        static constexpr std::string_view ID = "[QX] ";
        static constexpr std::string_view Info = "[INFO] ";
        // Put in front of the whole line by PrintError, whatever tags were appended before.
        static constexpr std::string_view Error = "[ERROR] ";
        static constexpr std::string_view Version = "[{0}] ";
        // No blank at the end, so a following tag joins on directly: Managers("a").Offline() gives
        // "[Managers] [a][Offline] ".
        static constexpr std::string_view Managers = "[Managers] [{0}]";
        static constexpr std::string_view Instruments = "[Instruments] [{0}]";
        static constexpr std::string_view Prestige = "[Prestige] [{0}]";
        static constexpr std::string_view Daily = "[Daily] [{0}]";
        static constexpr std::string_view Achievement = "[Achievement] [{0}]";
        static constexpr std::string_view TempEffect = "[TempEffect] [{0}]";
        static constexpr std::string_view Tutorial = "[Tutorial] [{0}]";
        static constexpr std::string_view Lootbox = "[Lootbox] [{0}]";
        static constexpr std::string_view Concert = "[Concert] [{0}]";
        static constexpr std::string_view Hidden = "[Hidden] {0}";
        static constexpr std::string_view Window = "[Window] {0} ";
        static constexpr std::string_view Hint = "[Hint] {0} ";
        static constexpr std::string_view Quest = "[Quest] {0} ";
        static constexpr std::string_view StoreSlot = "[StoreSlot] {0} ";
        // Takes two values: Condition("c1", "g2") gives "[Condition] c1 g2".
        static constexpr std::string_view Condition = "[Condition] {0} {1}";
        static constexpr std::string_view IAP = "[IAP] {0}";
        static constexpr std::string_view Analytics = "[Analytics]";
        static constexpr std::string_view MarketingEvent = "[MarketingEvent] {0}";
        // Old value first: Upgrade(3, 4) gives "[Upgrade] [3->4]".
        static constexpr std::string_view Upgrade = "[Upgrade] [{0}->{1}]";
        static constexpr std::string_view Env = "[ENV] {0}";
        static constexpr std::string_view Ads = "[Ads] {0}";
        static constexpr std::string_view GameOffer = "[GameOffer] {0}";
        static constexpr std::string_view Auth = "[Auth][{0}] ";
        // Repeats the Auth tag, so a search for "[Auth]" finds reconnect lines as well.
        static constexpr std::string_view Reconnect = "[Auth][Reconnect][{0}] ";
        static constexpr std::string_view PlayerData = "[PlayerData] ";
        static constexpr std::string_view GameData = "[GameData] ";
        static constexpr std::string_view Progress = "[Progress] ";
        static constexpr std::string_view Network = "[Network] ";
        static constexpr std::string_view Offline = "[Offline] ";
        static constexpr std::string_view Shown = "[Shown] ";
        static constexpr std::string_view Purchase = "[Purchase] ";
        static constexpr std::string_view Collect = "[Collect] ";
        static constexpr std::string_view Complete = "[Complete] ";
        static constexpr std::string_view Reset = "[Reset] ";
    };

    // The id is copied into the message during the call, so it need not live any longer than that.
    Log& Managers(std::string_view id);
    Log& Instruments(std::string_view id);
    Log& Prestige(std::string_view id);
    Log& Daily(int day);
    Log& Achievement(std::string_view id);
    Log& TempEffect(std::string_view id);
    Log& Tutorial(std::string_view id);
    Log& Lootbox(std::string_view id);
    Log& Concert(std::string_view id);
    Log& Hidden(std::string_view activeWindows);
    Log& Quest(std::string_view id);
    Log& StoreSlot(std::string_view id);
    Log& Condition(std::string_view id, std::string_view goalType);
    Log& IAP(std::string_view id);
    Log& Analytics();
    Log& MarketingEvent(std::string_view id);
    Log& Upgrade(int oldLvl, int newLvl);
    // Both values are written with all their digits, however large.
    Log& Upgrade(const Currency& oldLvl, const Currency& newLvl);
    Log& Environment(std::string_view id);
    Log& Ads(std::string_view id);
    Log& GameOffer(std::string_view id);
    Log& Auth(int step);
    Log& Reconnect(int step);
    Log& PlayerData();
    Log& GameData();
    Log& Progress();
    Log& Network();
    Log& Offline();
    Log& Shown();
    Log& Purchase();
    Log& Collect();
    Log& Reset();

    // One blank, then the text.
    Log& Custom(std::string_view info);

    // An info line.
    void PrintLog();
    // "[ERROR] " and the message: an error line when assert is set, else an info line.
    void PrintError(bool assert);

    // Fills "{0}" and "{1}" in one pass, so braces inside the arguments stay as they are.
    static std::string FormatTag(std::string_view tag, std::string_view first, std::string_view second = {});

protected:
    // Lets a derived class read the line so far; the reference also shows what is appended later.
    const std::string& Message() const { return message; }

private:
    // The values default to empty: a tag without placeholders ignores them, and a placeholder
    // whose value is left out vanishes from the line.
    Log& Append(std::string_view tag, std::string_view first = {}, std::string_view second = {});

    // The line so far, without the error prefix; empty in a new builder.
    std::string message;
};

}  // namespace Utils
