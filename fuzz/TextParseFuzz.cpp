// The invariant parsers of numbers, bools, dates and time spans, as typed
// values, stored profiles and server replies reach them. The first line is
// the text; what follows it is the format of the exact date parse.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/json/JsonSerializer.h"
#include "engine/text/DateTimeFormatter.h"
#include "engine/text/NumberFormatter.h"
#include "engine/text/NumberParser.h"
#include "fuzz/support/FuzzSupport.h"
#include "persistence/backend_client/JsonForm.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    namespace text = engine::text;
    const std::string_view input = fuzz::Text(data, size);
    const std::size_t newline = input.find('\n');
    const std::string_view value = input.substr(0, newline);
    const std::string_view format = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    for (text::NumberStyle style : {text::NumberStyle::Float, text::NumberStyle::FloatWithThousands}) {
        if (auto f = text::ParseFloat(value, style); f && !std::isfinite(*f)) fail("a float parse gave a non-finite value");
        if (auto d = text::ParseDouble(value, style); d && !std::isfinite(*d)) fail("a double parse gave a non-finite value");
    }
    // A whole number writes back as the text that reads as it.
    if (auto i = text::ParseInt64(value); i && text::ParseInt64(text::ToString(*i)) != i)
        fail("a whole number did not read back as itself");
    text::ParseInt(value);
    text::ParseBool(value);

    if (auto date = text::ParseDateTime(value)) text::ToString(*date);
    if (auto span = text::ParseTimeSpan(value)) text::ToString(*span);
    if (auto date = text::ParseDateTimeExact(value, format)) text::ToString(*date, format);
    engine::json::JsonSerializer::ParseIso8601(value);
    TesselClientApi::Nimbrel::JsonForm::ParseIsoDate(value);
    return 0;
}
