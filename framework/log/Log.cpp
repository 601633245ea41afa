/*
 * Assembles a log line piece by piece in one string. The tag methods hand a template and their
 * values to Append, which fills it through FormatTag, adds the result to message and returns the
 * same object for chaining. PrintLog and PrintError send the collected message to the engine log
 * and leave it in place, so a second print repeats it.
 */
#include "framework/log/Log.h"

#include "engine/core/Debug.h"
#include "framework/numbers/Currency.h"

namespace Utils {

std::string Log::FormatTag(std::string_view tag, std::string_view first, std::string_view second) {
    std::string text;
    // Enough room when each placeholder occurs at most once; a repeated one just makes the string
    // grow.
    text.reserve(tag.size() + first.size() + second.size());
    for (size_t i = 0; i < tag.size(); ++i) {
        // The length test comes before the reads at i + 1 and i + 2. Anything but "{0}" or "{1}",
        // such as "{2}" or a lone brace, is copied as it is.
        if (tag[i] == '{' && i + 2 < tag.size() && tag[i + 2] == '}' && (tag[i + 1] == '0' || tag[i + 1] == '1')) {
            text += tag[i + 1] == '0' ? first : second;
            // With the loop's own step this skips the three characters of the placeholder.
            i += 2;
        } else {
            text += tag[i];
        }
    }
    return text;
}

Log& Log::Append(std::string_view tag, std::string_view first, std::string_view second) {
    message += FormatTag(tag, first, second);
    return *this;
}

Log& Log::Managers(std::string_view id) { return Append(Tag::Managers, id); }
Log& Log::Instruments(std::string_view id) { return Append(Tag::Instruments, id); }
Log& Log::Prestige(std::string_view id) { return Append(Tag::Prestige, id); }
// The temporary string lives until Append has returned, and Append copies the characters out of
// the view.
Log& Log::Daily(int day) { return Append(Tag::Daily, std::to_string(day)); }
Log& Log::Achievement(std::string_view id) { return Append(Tag::Achievement, id); }
Log& Log::TempEffect(std::string_view id) { return Append(Tag::TempEffect, id); }
Log& Log::Tutorial(std::string_view id) { return Append(Tag::Tutorial, id); }
Log& Log::Lootbox(std::string_view id) { return Append(Tag::Lootbox, id); }
Log& Log::Concert(std::string_view id) { return Append(Tag::Concert, id); }
Log& Log::Hidden(std::string_view activeWindows) { return Append(Tag::Hidden, activeWindows); }
Log& Log::Quest(std::string_view id) { return Append(Tag::Quest, id); }
Log& Log::StoreSlot(std::string_view id) { return Append(Tag::StoreSlot, id); }
Log& Log::Condition(std::string_view id, std::string_view goalType) { return Append(Tag::Condition, id, goalType); }
Log& Log::IAP(std::string_view id) { return Append(Tag::IAP, id); }
Log& Log::Analytics() { return Append(Tag::Analytics); }
Log& Log::MarketingEvent(std::string_view id) { return Append(Tag::MarketingEvent, id); }
Log& Log::Upgrade(int oldLvl, int newLvl) { return Append(Tag::Upgrade, std::to_string(oldLvl), std::to_string(newLvl)); }
Log& Log::Upgrade(const Currency& oldLvl, const Currency& newLvl) {
    return Append(Tag::Upgrade, oldLvl.ToString(), newLvl.ToString());
}
Log& Log::Environment(std::string_view id) { return Append(Tag::Env, id); }
Log& Log::Ads(std::string_view id) { return Append(Tag::Ads, id); }
Log& Log::GameOffer(std::string_view id) { return Append(Tag::GameOffer, id); }
Log& Log::Auth(int step) { return Append(Tag::Auth, std::to_string(step)); }
Log& Log::Reconnect(int step) { return Append(Tag::Reconnect, std::to_string(step)); }
Log& Log::PlayerData() { return Append(Tag::PlayerData); }
Log& Log::GameData() { return Append(Tag::GameData); }
Log& Log::Progress() { return Append(Tag::Progress); }
Log& Log::Network() { return Append(Tag::Network); }
Log& Log::Offline() { return Append(Tag::Offline); }
Log& Log::Shown() { return Append(Tag::Shown); }
Log& Log::Purchase() { return Append(Tag::Purchase); }
Log& Log::Collect() { return Append(Tag::Collect); }
Log& Log::Reset() { return Append(Tag::Reset); }

Log& Log::Custom(std::string_view info) {
    // Added even after a tag that ends in a blank, so Offline followed by Custom("x") has two
    // blanks before the x.
    message += ' ';
    message += info;
    return *this;
}

void Log::PrintLog() { engine::Debug::Log(message); }

void Log::PrintError(bool assert) {
    // Built in a local string, so message itself never gains the error tag.
    std::string line(Tag::Error);
    line += message;
    if (assert) {
        engine::Debug::LogError(line);
    } else {
        engine::Debug::Log(line);
    }
}

}  // namespace Utils
