/*
 * Looks up a text by id and language and fills its placeholders. TextIn finds the row or falls
 * back to the id, and Format cuts the text at its braces and splices in the arguments. The current
 * language lives either in a bound holder, reached through a weak pointer, or in the keeper's own
 * string; GetCurrentLanguage and SetCurrentLanguage ask BoundHolder which one applies. Number
 * texts take a separate path, with the last result cached in the keeper.
 */
#include "framework/localization/LocalizationKeeper.h"

#include <optional>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/di/SignalBus.h"
#include "engine/text/NumberParser.h"
#include "framework/localization/AutoTextLocalizer.h"
#include "framework/localization/NumberFormatter.h"
#include "framework/signals/LocalizationSignals.h"

namespace {

// Yields at least one part, empty parts included: "0}b" cut at '}' gives "0" and "b". Format
// relies on this when it reads the first part unchecked. The parts are views into text and must
// not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

LocalizationKeeper::LocalizationKeeper(Token) {}
LocalizationKeeper::~LocalizationKeeper() = default;

REGISTER_KEEPER(LocalizationKeeper);

// Templates name the caption localizer; nothing else refers to its object file.
[[maybe_unused]] static const auto keepAutoTextLocalizerLinked = &AutoTextLocalizer::Describe;

std::string LocalizationKeeper::Localize(std::string_view patternId) { return Localize(patternId, Args()); }

std::string LocalizationKeeper::Localize(std::string_view patternId, Args data) {
    std::string language = GetCurrentLanguage();
    if (language.empty()) {
        language = DefaultLanguage;
        SetCurrentLanguage(language);
    }
    // Tested after the language, so even an empty id leaves the default language set.
    if (patternId.empty()) return {};
    return Format(TextIn(patternId, language), data);
}

std::string LocalizationKeeper::LocalizeDesrLogic(std::string_view patternId, Args data) const {
    if (patternId.empty()) return {};
    return Format(TextIn(patternId, DefaultLanguage), data);
}

bool LocalizationKeeper::HasText(std::string_view patternId) const {
    const std::string language = GetCurrentLanguage().empty() ? std::string(DefaultLanguage) : GetCurrentLanguage();
    for (const ItemPtr& row : GetAllById(std::string(patternId)))
        if (row && row->Language == language) return true;
    return false;
}

std::string LocalizationKeeper::TextIn(std::string_view patternId, std::string_view language) const {
    std::string id(patternId);
    for (const ItemPtr& row : GetAllById(id))
        if (row && row->Language == language) return row->Text;
    return id;
}

std::string LocalizationKeeper::Format(std::string_view text, Args data) {
    if (text.find('{') == std::string_view::npos) return std::string(text);
    // For "Hi {0}, {1}!" the pieces are "Hi ", "0}, " and "1}!"; the first is the plain text
    // before any brace, so the loop starts at 1.
    const std::vector<std::string_view> pieces = Split(text, '{');
    std::string result(pieces.front());
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::vector<std::string_view> parts = Split(pieces[i], '}');
        std::string_view inner = parts[0];
        const std::string_view after = parts.size() > 1 ? parts[1] : std::string_view();

        long long index = static_cast<long long>(i) - 1;
        if (inner.find('.') != std::string_view::npos) {
            // "{1.Name}" gives index 1 and field Name. A part before the dot that ParseInt cannot
            // read counts as 0, and anything after a second dot is ignored.
            const std::vector<std::string_view> named = Split(inner, '.');
            index = engine::text::ParseInt(named[0]).value_or(0);
            inner = named[1];
        }
        // A negative index has no argument either.
        if (index < 0 || static_cast<std::size_t>(index) >= data.size() || data[index].IsNull()) {
            // A null argument ends here too, and the continue skips the text after the brace.
            result += MissingArgumentText;
            continue;
        }
        const LocalizationArg& argument = data[static_cast<std::size_t>(index)];
        // A plain "{0}" first asks for a field called "0" and shows the argument's own text when
        // there is none. A field that exists but is empty adds nothing.
        if (std::optional<std::string> field = argument.FieldText(inner))
            result += *field;
        else
            result += argument.ToString();
        result += after;
    }
    return result;
}

std::shared_ptr<const std::string> LocalizationKeeper::LocalizeNumberShared(float count) {
    std::string_view postfix;
    float scaled = count;
    // Largest threshold first, since a larger count passes the lower tests too. Negative counts
    // match none and stay unscaled: -5000 gets no suffix.
    if (count >= 1000000000.0f) {
        postfix = "MM";
        scaled = count * 0.000000001f;
    } else if (count >= 1000000.0f) {
        postfix = "M";
        scaled = count * 0.000001f;
    } else if (count >= 1000.0f) {
        postfix = "K";
        scaled = count * 0.001f;
    }
    // The suffix must match as well: 2 and 2000 both scale to about 2 but read differently.
    if (prevLocNumber && prevLocNumberPostfix == postfix && prevLocNumberPostfixFloat == scaled) return prevLocNumber;
    prevLocNumberPostfix = postfix;
    prevLocNumberPostfixFloat = scaled;
    prevLocNumber = std::make_shared<const std::string>(NumberFormatter::simpleFormatNumber(scaled, "", postfix));
    return prevLocNumber;
}

std::string LocalizationKeeper::simpleFormatNumber(float count, std::string_view prefix, std::string_view postfix) {
    return NumberFormatter::simpleFormatNumber(count, prefix, postfix);
}

ICurrentLanguage* LocalizationKeeper::BoundHolder() const {
    // The lock fails once the last LanguageBinding is gone, which turns the keeper back to
    // ownLanguage.
    std::shared_ptr<ICurrentLanguage*> slot = languageHolder.lock();
    return slot ? *slot : nullptr;
}

std::string LocalizationKeeper::GetCurrentLanguage() const {
    if (ICurrentLanguage* holder = BoundHolder()) return holder->GetCurrentLanguage();
    return ownLanguage;
}

void LocalizationKeeper::SetCurrentLanguage(const std::string& language) {
    if (ICurrentLanguage* holder = BoundHolder())
        holder->SetCurrentLanguage(language);
    else
        ownLanguage = language;
}

// The keeper holds the slot only weakly, so discarding the returned binding unbinds at once. The
// slot stores a bare address: holder must outlive the binding. Binding does not carry the language
// over from ownLanguage.
LocalizationKeeper::LanguageBinding LocalizationKeeper::BindCurrentLanguage(ICurrentLanguage& holder) {
    auto slot = std::make_shared<ICurrentLanguage*>(&holder);
    languageHolder = slot;
    return LanguageBinding(std::move(slot));
}

std::string LocalizationKeeper::GetStartingLanguage() const {
    ItemPtr row = GetById(std::string(StartingLanguageCodeId));
    return row ? row->Text : std::string();
}

LocalizationKeeper::ItemList LocalizationKeeper::GetSelectableLanguages(const std::string& tag) const {
    return FindAllFor([&tag](const ItemPtr& row) { return row && row->DebugDescription == tag; });
}

bool LocalizationKeeper::SelectLanguageByText(const std::string& languageName) {
    for (const ItemPtr& row : *this) {
        // Searches the whole table, not just the rows GetSelectableLanguages returns, so the first
        // match in table order decides the language.
        if (!row || row->Text != languageName) continue;
        SetCurrentLanguage(row->Language);
        return true;
    }
    engine::Debug::LogWarning("LocalizationKeeper: no language is called \"" + languageName + "\"; the language stays " +
                              GetCurrentLanguage());
    return false;
}

bool LocalizationKeeper::SelectLanguageByText(const std::string& languageName, engine::di::SignalBus& signalBus) {
    if (!SelectLanguageByText(languageName)) return false;
    // Fired after the switch, so a listener that reads the language gets the new one.
    signalBus.Fire(LocalizationSignals::LanguageChanged());
    return true;
}
