/*
 * Describes the ad unit settings for reflection and picks the units of the android row. GetAdUnits
 * hands back a copy, so callers may keep or change it without touching the registry.
 */
#include "framework/config/AppLovinSettingsRegistry.h"

namespace Config {

void DescribeEnum(engine::reflect::EnumBuilder<AdvertismentType>& e) {
    e.Value("Video_Offer", AdvertismentType::Video_Offer)
        .Value("Chest_Offer", AdvertismentType::Chest_Offer)
        .Value("Building_Boost", AdvertismentType::Building_Boost);
}

void DescribeEnum(engine::reflect::EnumBuilder<PlatformType>& e) {
    e.Value("android", PlatformType::android).Value("apple", PlatformType::apple);
}

std::string ToString(PlatformType type) {
    switch (type) {
        case PlatformType::android: return "android";
        case PlatformType::apple: return "apple";
    }
    // A value outside the enum is given as its number, so 5 becomes "5".
    return std::to_string(static_cast<int32_t>(type));
}

void AdUnitData::Describe(engine::reflect::TypeBuilder<AdUnitData>& type) {
    type.Field("Type", &AdUnitData::Type).Field("RewardedAdUnitId", &AdUnitData::RewardedAdUnitId);
}

void AppLovinSettings::Describe(engine::reflect::TypeBuilder<AppLovinSettings>& type) {
    type.Field("Type", &AppLovinSettings::Type).Field("AdvertismentUnitData", &AppLovinSettings::AdvertismentUnitData);
}

std::vector<AdUnitData> AppLovinSettingsRegistry::GetAdUnits() const {
    // The first android row decides, even when its unit list is empty; rows after it are not
    // looked at, and an apple row is passed over.
    for (const AppLovinSettings& row : RegistryItems)
        if (row.Type == PlatformType::android) return row.AdvertismentUnitData;
    return {};
}

void AppLovinSettingsRegistry::Describe(engine::reflect::TypeBuilder<AppLovinSettingsRegistry>& type) {
    type.Field("AppLovinSDKId", &AppLovinSettingsRegistry::AppLovinSDKId)
        .Field("RegistryItems", &AppLovinSettingsRegistry::RegistryItems);
}

}  // namespace Config
