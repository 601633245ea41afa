#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/text/FormatArg.h"

// Composite formatting as the managed runtime's String.Format in the invariant
// culture: "{index[,alignment][:format]}", "{{" and "}}" for braces. A positive
// alignment pads on the left, a negative one on the right (counted in
// characters, not bytes). Number, date and time-span formats are those of
// NumberFormatter.h and DateTimeFormatter.h.
//
// Where the runtime would throw a FormatException we keep going instead: an
// item whose index has no argument, a malformed item and a lone brace are
// copied to the result as written ("{3}" stays "{3}"), and a warning naming
// the composite text is logged once per distinct text.
namespace engine::text {

std::string FormatList(std::string_view composite, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view composite, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatList(composite, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatList(composite, std::span<const FormatArg>(list));
    }
}

}  // namespace engine::text
