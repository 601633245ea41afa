#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/keepers/Keeper.h"
#include "framework/localization/ICurrentLanguage.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizationArg.h"

namespace engine::di {
class SignalBus;
}

// The texts of every localisation id in every language, and the game's short
// number texts. Main thread only: the number cache is not locked.
class LocalizationKeeper final : public Keeper<LocalizationKeeper, Localization> {
public:
    using Args = std::span<const LocalizationArg>;
    using ArgList = std::initializer_list<LocalizationArg>;

    // Keeps the keeper reading and writing the language through a holder for
    // as long as it lives (or until another holder is bound).
    class LanguageBinding {
    public:
        LanguageBinding() = default;

    private:
        friend class LocalizationKeeper;
        explicit LanguageBinding(std::shared_ptr<ICurrentLanguage*> slot) : slot(std::move(slot)) {}
        std::shared_ptr<ICurrentLanguage*> slot;
    };

    explicit LocalizationKeeper(Token);
    ~LocalizationKeeper() override;

    // The row id whose text is a new profile's language.
    static constexpr std::string_view StartingLanguageCodeId = "StartingLanguageCode";
    static constexpr std::string_view DefaultLanguage = "en";
    // Shown in place of a placeholder that has no argument.
    static constexpr std::string_view MissingArgumentText = "ERR_OBJ_NOT_FOUND";

    std::string DebugDescription;

    // The text of patternId in the current language with its placeholders
    // filled. An empty current language becomes "en" first (it is written to
    // the holder). An unknown id, or one without a row in the current language,
    // shows the id itself; there is no fallback to another language.
    std::string Localize(std::string_view patternId);
    std::string Localize(std::string_view patternId, Args data);
    std::string Localize(std::string_view patternId, ArgList data) { return Localize(patternId, Args(data.begin(), data.size())); }
    // As Localize, always in "en"; the current language is neither read nor changed.
    std::string LocalizeDesrLogic(std::string_view patternId, Args data = {}) const;
    std::string LocalizeDesrLogic(std::string_view patternId, ArgList data) const {
        return LocalizeDesrLogic(patternId, Args(data.begin(), data.size()));
    }
    // Whether patternId has a row in the current language (no side effects).
    bool HasText(std::string_view patternId) const;

    // Fills placeholders by position: the n-th "{...}" takes argument n - 1,
    // whatever is written inside. "{k.Field}" takes the public field Field of
    // argument k (the argument's own text when it has no such field). A
    // placeholder without an argument shows ERR_OBJ_NOT_FOUND and drops the
    // text up to the next "{". Text after a second "}" in one piece is dropped.
    static std::string Format(std::string_view text, Args data);
    static std::string Format(std::string_view text, ArgList data) { return Format(text, Args(data.begin(), data.size())); }

    // count with a suffix: "MM" from 1e9, "M" from 1e6, "K" from 1e3 (scaled in
    // float), at most three decimals: 1500 -> "1.5K", 1234567 -> "1.235M".
    std::string LocalizeNumber(float count) { return *LocalizeNumberShared(count); }
    // The same; a repeat of the last scaled value and suffix gives back the
    // very same text.
    std::shared_ptr<const std::string> LocalizeNumberShared(float count);
    // prefix + count with at most three decimals + postfix.
    static std::string simpleFormatNumber(float count, std::string_view prefix = {}, std::string_view postfix = {});

    // The current language: the bound holder's, else the keeper's own.
    std::string GetCurrentLanguage() const;
    void SetCurrentLanguage(const std::string& language);
    // Until the binding is destroyed, the language lives in holder.
    [[nodiscard]] LanguageBinding BindCurrentLanguage(ICurrentLanguage& holder);

    // The language a new profile starts with: the text of the
    // "StartingLanguageCode" row; empty when there is none.
    std::string GetStartingLanguage() const;
    // The rows naming the selectable languages: those whose DebugDescription is tag.
    ItemList GetSelectableLanguages(const std::string& tag) const;
    // Makes the language of the first row whose Text is languageName current.
    // False, with a warning and nothing changed, when no row has that text.
    bool SelectLanguageByText(const std::string& languageName);
    // The same, then fires LocalizationSignals::LanguageChanged on success.
    bool SelectLanguageByText(const std::string& languageName, engine::di::SignalBus& signalBus);

private:
    std::string TextIn(std::string_view patternId, std::string_view language) const;
    ICurrentLanguage* BoundHolder() const;

    // The last LocalizeNumber: its text (null until the first), scaled value and suffix.
    std::shared_ptr<const std::string> prevLocNumber;
    float prevLocNumberPostfixFloat = 0;
    std::string prevLocNumberPostfix;

    std::weak_ptr<ICurrentLanguage*> languageHolder;
    std::string ownLanguage;
};
