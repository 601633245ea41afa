/*
 * Turns Unix seconds into a local date by building ticks from 1970 and then adding the engine
 * clock's offset.
 */
#include "persistence/backend_client/DateTimeExtension.h"

#include <cmath>

#include "engine/core/Clock.h"

namespace TesselClientApi::Nimbrel::Helper {

engine::DateTime DateTimeExtension::UnixTimeStampToDateTime(double unixTimeStamp) {
    constexpr double secondsToMax =
        static_cast<double>(engine::DateTime::MaxTicks / engine::TimeSpan::TicksPerSecond);
    // NaN, infinities and out-of-range values give MinValue; the bound also keeps the tick product
    // below within MaxTicks.
    if (!std::isfinite(unixTimeStamp) || std::fabs(unixTimeStamp) > secondsToMax)
        return engine::DateTime::MinValue();
    // Whole seconds and the fraction apart: ticks since 0001 do not fit a double exactly.
    double whole = std::floor(unixTimeStamp);
    // floor makes the fraction non-negative: -1.25 splits into -2 and 0.75, which add up to -1.25
    // seconds of ticks.
    auto ticks = static_cast<std::int64_t>(whole) * engine::TimeSpan::TicksPerSecond +
                 std::llround((unixTimeStamp - whole) * static_cast<double>(engine::TimeSpan::TicksPerSecond));
    engine::DateTime utc(engine::DateTime::UnixEpochTicks, engine::DateTimeKind::Local);
    return utc.Add(engine::TimeSpan(ticks))
        .Add(engine::TimeSpan(engine::Time::Current().LocalOffsetSeconds() * engine::TimeSpan::TicksPerSecond));
}

}  // namespace TesselClientApi::Nimbrel::Helper
