#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "framework/config/IRegistryData.h"
#include "framework/config/RegistryListBase.h"

namespace Config {

enum class AdvertismentType : int32_t { Video_Offer = 0, Chest_Offer = 1, Building_Boost = 2 };
void DescribeEnum(engine::reflect::EnumBuilder<AdvertismentType>& e);

enum class PlatformType : int32_t { android = 0, apple = 1 };
void DescribeEnum(engine::reflect::EnumBuilder<PlatformType>& e);
std::string ToString(PlatformType type);

class AdUnitData {
public:
    AdvertismentType Type = AdvertismentType::Video_Offer;
    std::string RewardedAdUnitId;
    static void Describe(engine::reflect::TypeBuilder<AdUnitData>& type);
};

// The ad units of one platform; its id is the platform's name.
class AppLovinSettings : public IRegistryData {
public:
    PlatformType Type = PlatformType::android;
    std::vector<AdUnitData> AdvertismentUnitData;
    std::string GetId() const override { return ToString(Type); }
    static void Describe(engine::reflect::TypeBuilder<AppLovinSettings>& type);
};

class AppLovinSettingsRegistry : public RegistryListBase<AppLovinSettings> {
public:
    std::string AppLovinSDKId;
    // The units of the platform the build runs on (always android here);
    // empty when it has no row.
    std::vector<AdUnitData> GetAdUnits() const;
    static void Describe(engine::reflect::TypeBuilder<AppLovinSettingsRegistry>& type);
};

}  // namespace Config
