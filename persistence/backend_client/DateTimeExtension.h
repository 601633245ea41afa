#pragma once

#include "engine/core/DateTime.h"

namespace TesselClientApi::Nimbrel::Helper {

class DateTimeExtension {
public:
    // Seconds since 1970-01-01 00:00 UTC (fractions allowed) as a local date and
    // time, with the local offset of the engine clock.
    static engine::DateTime UnixTimeStampToDateTime(double unixTimeStamp);
};

}  // namespace TesselClientApi::Nimbrel::Helper
