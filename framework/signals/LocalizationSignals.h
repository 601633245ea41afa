/*
 * Defines the request to change the language and the notice that it changed. The request keeps its
 * language id in the inherited Param, so SignalExtensions::GetStream can stream it.
 */
#pragma once

#include <string>
#include <utility>

#include "framework/signals/Signal.h"

struct LocalizationSignals {
    class LanguageSignalClassParam : public Signals::SignalClassParam<std::string> {
    public:
        const std::string& LanguageId() const { return Param; }

    protected:
        LanguageSignalClassParam() = default;
        explicit LanguageSignalClassParam(std::string languageId)
            : Signals::SignalClassParam<std::string>(std::move(languageId)) {}
    };

    struct ChangeLanguageRequest : LanguageSignalClassParam {
        ChangeLanguageRequest() = default;
        explicit ChangeLanguageRequest(std::string param) : LanguageSignalClassParam(std::move(param)) {}
    };

    /* Carries no language id, so a listener has to look up the current language itself. */
    struct LanguageChanged : Signals::Signal {};
};
