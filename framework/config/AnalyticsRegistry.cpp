/*
 * Looks up analytics keys and allowed events by platform, and refreshes the keys from the donor
 * registry of one environment. Both public lookups go through RowOf and turn a missing row into
 * the dummy key or an empty list, so callers get no null. UpdateEnvironmentData matches donors row
 * by row, which gives each platform its own key, and SDKKey reads whatever it left. The Describe
 * functions list the fields for reflection.
 */
#include "framework/config/AnalyticsRegistry.h"

#include "framework/log/Log.h"

namespace Config {

void DescribeEnum(engine::reflect::EnumBuilder<AnalyticsPlatform>& e) {
    e.Value("AppsFlyer", AnalyticsPlatform::AppsFlyer)
        .Value("Flurry", AnalyticsPlatform::Flurry)
        .Value("Adjust", AnalyticsPlatform::Adjust)
        .Value("Tenjin", AnalyticsPlatform::Tenjin)
        .Value("Facebook", AnalyticsPlatform::Facebook)
        .Value("Singular", AnalyticsPlatform::Singular)
        .Value("Tessel", AnalyticsPlatform::Tessel)
        .Value("Backend", AnalyticsPlatform::Backend)
        .Value("AppMetrica", AnalyticsPlatform::AppMetrica);
}

// The names equal those in DescribeEnum and serve as row ids through GetId, so change both places
// together.
std::string ToString(AnalyticsPlatform platform) {
    switch (platform) {
        case AnalyticsPlatform::AppsFlyer: return "AppsFlyer";
        case AnalyticsPlatform::Flurry: return "Flurry";
        case AnalyticsPlatform::Adjust: return "Adjust";
        case AnalyticsPlatform::Tenjin: return "Tenjin";
        case AnalyticsPlatform::Facebook: return "Facebook";
        case AnalyticsPlatform::Singular: return "Singular";
        case AnalyticsPlatform::Tessel: return "Tessel";
        case AnalyticsPlatform::Backend: return "Backend";
        case AnalyticsPlatform::AppMetrica: return "AppMetrica";
    }
    // Reached only by a number outside the enum: 12 gives "12".
    return std::to_string(static_cast<int32_t>(platform));
}

void PlatformInfo::Describe(engine::reflect::TypeBuilder<PlatformInfo>& type) {
    type.Field("Events", &PlatformInfo::Events).Field("Id", &PlatformInfo::Id).Field("SDKKey", &PlatformInfo::SDKKey);
}

void AnalyticsPlatformData::Describe(engine::reflect::TypeBuilder<AnalyticsPlatformData>& type) {
    type.Field("Platform", &AnalyticsPlatformData::Platform)
        .Field("AndroidSDKKey", &AnalyticsPlatformData::AndroidSDKKey)
        .Field("IOSSDKKey", &AnalyticsPlatformData::IOSSDKKey);
}

void AnalyticsPlatformDataRegistry::Describe(engine::reflect::TypeBuilder<AnalyticsPlatformDataRegistry>& type) {
    type.Field("_environment", &AnalyticsPlatformDataRegistry::_environment)
        .Field("RegistryItems", &AnalyticsPlatformDataRegistry::RegistryItems);
}

// Linear search; the first of several rows for one platform wins. The pointer reaches into
// RegistryItems, so callers use it at once and do not keep it.
const PlatformInfo* AnalyticsRegistry::RowOf(AnalyticsPlatform platform) const {
    for (const PlatformInfo& row : RegistryItems)
        if (row.Id == platform) return &row;
    return nullptr;
}

std::string AnalyticsRegistry::SDKKey(AnalyticsPlatform platform) const {
    const PlatformInfo* row = RowOf(platform);
    // A row with an empty key counts as no row, which covers a donor that supplied an empty key.
    if (row && !row->SDKKey.empty()) return row->SDKKey;
    Utils::Log().Analytics().Custom("SDK key for " + ToString(platform) + " wasn't found!").PrintError(false);
    return _aDummySDKKey;
}

std::vector<std::string> AnalyticsRegistry::AllowedEvents(AnalyticsPlatform platform) const {
    const PlatformInfo* row = RowOf(platform);
    // Events is optional, so it is checked before being dereferenced; no row, no list and an empty
    // list all come out as empty.
    if (!row || !row->Events) return {};
    return *row->Events;
}

void AnalyticsRegistry::UpdateEnvironmentData(const AnalyticsPlatformDataRegistry& donorDataRegistry) {
    for (PlatformInfo& row : RegistryItems) {
        for (const AnalyticsPlatformData& donor : donorDataRegistry.GetItems()) {
            // Only the first donor of the platform counts. With donors Adjust "a" and Adjust "b"
            // the Adjust row gets "a"; a row without a donor keeps its key.
            if (donor.Platform == row.Id) {
                row.SDKKey = donor.AndroidSDKKey;
                break;
            }
        }
        // The environment in place of the key: keys stay out of the log.
        Utils::Log().Analytics().Custom(ToString(row.Id) + " with " + donorDataRegistry.Environment() + " was initialized ").PrintLog();
    }
    _environment = donorDataRegistry.Environment();
    EnvironmentRegistryName = _environment;
}

void AnalyticsRegistry::Describe(engine::reflect::TypeBuilder<AnalyticsRegistry>& type) {
    type.Field("_environment", &AnalyticsRegistry::_environment)
        .Field("_verboseLog", &AnalyticsRegistry::_verboseLog)
        .Field("_forbiddenBackendEvents", &AnalyticsRegistry::_forbiddenBackendEvents)
        .Field("_aDummySDKKey", &AnalyticsRegistry::_aDummySDKKey)
        .Field("RegistryItems", &AnalyticsRegistry::RegistryItems);
}

}  // namespace Config
