// The invariant text formatter with formats from outside (localised texts
// and game data carry composite formats and number formats). The first line
// is the format; the bytes after it make the values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/text/DateTimeFormatter.h"
#include "engine/text/Format.h"
#include "engine/text/FormatArg.h"
#include "engine/text/NumberFormatter.h"
#include "engine/text/NumberParser.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// Values from the bytes after the format, zero where they run out.
class Values {
public:
    explicit Values(std::string_view bytes) : bytes_(bytes) {}
    template <typename T>
    T Next() {
        T value{};
        const std::size_t n = std::min(sizeof(T), bytes_.size() - std::min(at_, bytes_.size()));
        if (n) std::memcpy(&value, bytes_.data() + at_, n);
        at_ += sizeof(T);
        return value;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    const std::size_t newline = input.find('\n');
    const std::string_view format = input.substr(0, newline);
    Values values(newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1));

    const int32_t i32 = values.Next<int32_t>();
    const int64_t i64 = values.Next<int64_t>();
    const uint64_t u64 = values.Next<uint64_t>();
    const float f = values.Next<float>();
    const double d = values.Next<double>();
    // Any date a DateTime can hold.
    const uint64_t ticks = values.Next<uint64_t>() % (static_cast<uint64_t>(engine::DateTime::MaxTicks) + 1);
    const engine::DateTime date(static_cast<int64_t>(ticks), engine::DateTimeKind::Utc);
    const engine::TimeSpan span(values.Next<int64_t>());

    using engine::text::FormatArg;
    const std::vector<FormatArg> args = {FormatArg(i32), FormatArg(i64), FormatArg(u64), FormatArg(f), FormatArg(d),
                                         FormatArg(date), FormatArg(span), FormatArg(std::string(format)), FormatArg(),
                                         FormatArg(true)};
    engine::text::FormatList(format, args);

    engine::text::ToString(i32, format);
    engine::text::ToString(i64, format);
    engine::text::ToString(u64, format);
    engine::text::ToString(f, format);
    engine::text::ToString(d, format);
    engine::text::ToString(date, format);
    engine::text::ToString(span, format);
    engine::text::ToJsonNumberText(f);
    engine::text::ToJsonNumberText(d);

    // Whole numbers read back as themselves.
    if (engine::text::ParseInt64(engine::text::ToString(i64)) != i64 ||
        engine::text::ParseInt(engine::text::ToString(i32)) != i32) {
        std::fprintf(stderr, "a whole number did not read back as itself\n");
        std::abort();
    }
    return 0;
}
