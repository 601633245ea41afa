#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace engine::reflect {

// A pair of date-text converters the game may replace, read from any thread
// (the autosave writes JSON on a worker); unset, the given fallback is used.
class DateTextHooks {
public:
    using Formatter = std::function<std::string(const DateTime&)>;
    using Parser = std::function<std::optional<DateTime>(std::string_view)>;

    void Set(Formatter formatter, Parser parser) {
        std::lock_guard lock(mutex_);
        formatter_ = std::move(formatter);
        parser_ = std::move(parser);
    }
    std::string Format(const DateTime& value, std::string (*fallback)(const DateTime&)) const {
        Formatter f;
        {
            std::lock_guard lock(mutex_);
            f = formatter_;
        }
        return f ? f(value) : fallback(value);
    }
    std::optional<DateTime> Parse(std::string_view text, std::optional<DateTime> (*fallback)(std::string_view)) const {
        Parser p;
        {
            std::lock_guard lock(mutex_);
            p = parser_;
        }
        return p ? p(text) : fallback(text);
    }

private:
    mutable std::mutex mutex_;
    Formatter formatter_;
    Parser parser_;
};

}  // namespace engine::reflect
