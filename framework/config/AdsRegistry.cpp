/*
 * Registers the fields of the ads config types for reflection, turns a platform into its row id,
 * and moves one environment's keys from a donor registry into an AdsRegistry. The copy runs one
 * way: the donor is only read, while the rows, both platform keys and the environment name are
 * written here.
 */
#include "framework/config/AdsRegistry.h"

#include "framework/log/Log.h"

namespace Data {

void AdsInfo::Describe(engine::reflect::TypeBuilder<AdsInfo>& type) {
    type.Field("Id", &AdsInfo::Id).Field("Type", &AdsInfo::Type).Field("SDKKey", &AdsInfo::SDKKey);
}

}  // namespace Data

namespace Config {

void DescribeEnum(engine::reflect::EnumBuilder<AdsPlatform>& e) {
    e.Value("TapJoy", AdsPlatform::TapJoy).Value("IronSource", AdsPlatform::IronSource).Value("Tessel", AdsPlatform::Tessel);
}

std::string ToString(AdsPlatform platform) {
    switch (platform) {
        case AdsPlatform::TapJoy: return "TapJoy";
        case AdsPlatform::IronSource: return "IronSource";
        case AdsPlatform::Tessel: return "Tessel";
    }
    // A number outside the enum, such as 7, gives the text "7", so a row with an unknown platform
    // still has an id.
    return std::to_string(static_cast<int32_t>(platform));
}

void AdsPlatformData::Describe(engine::reflect::TypeBuilder<AdsPlatformData>& type) {
    type.Field("Platform", &AdsPlatformData::Platform)
        .Field("AndroidSDKKey", &AdsPlatformData::AndroidSDKKey)
        .Field("IOSSDKKey", &AdsPlatformData::IOSSDKKey);
}

void ADSPlatformDataRegistry::Describe(engine::reflect::TypeBuilder<ADSPlatformDataRegistry>& type) {
    type.Field("_environment", &ADSPlatformDataRegistry::_environment)
        .Field("RegistryItems", &ADSPlatformDataRegistry::RegistryItems);
}

void AdsRegistry::UpdateEnvironmentData(const ADSPlatformDataRegistry& donorDataRegistry) {
    // The donor row of this registry's own platform gives every row its key.
    const AdsPlatformData* own = nullptr;
    // The first match wins: with donor rows TapJoy, Tessel, Tessel and Platform set to Tessel, the
    // second row is used.
    for (const AdsPlatformData& donor : donorDataRegistry.GetItems()) {
        if (donor.Platform == Platform) {
            own = &donor;
            break;
        }
    }
    for (Data::AdsInfo& row : RegistryItems) {
        if (own) row.SDKKey = own->AndroidSDKKey;
        Utils::Log().Ads(row.Id).Custom(row.Id + " with " + donorDataRegistry.Environment() + " was initialized ").PrintLog();
    }
    // Without a matching donor row the old keys stay, while the environment name below changes all
    // the same.
    if (own) {
        AndroidKey = own->AndroidSDKKey;
        IOSKey = own->IOSSDKKey;
    }
    _environment = donorDataRegistry.Environment();
    EnvironmentRegistryName = _environment;
}

void AdsRegistry::Describe(engine::reflect::TypeBuilder<AdsRegistry>& type) {
    type.Field("Platform", &AdsRegistry::Platform)
        .Field("_environment", &AdsRegistry::_environment)
        .Field("AndroidKey", &AdsRegistry::AndroidKey)
        .Field("IOSKey", &AdsRegistry::IOSKey)
        .Field("EnableLogs", &AdsRegistry::EnableLogs)
        .Field("RegistryItems", &AdsRegistry::RegistryItems);
}

}  // namespace Config
