/*
 * Holds the ads settings as config rows: ads with their SDK keys, and key pairs per platform. An
 * ADSPlatformDataRegistry carries the key pairs of one environment. UpdateEnvironmentData on an
 * AdsRegistry picks the pair for its Platform and copies it in, and Environment then names the
 * last donor applied.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/TypeInfo.h"
#include "framework/config/EnvironmentRegistryListBase.h"
#include "framework/config/IRegistryData.h"
#include "framework/config/RegistryListBase.h"

namespace Data {

enum class AdType : int32_t { MainMenu = 0, VideoOffers = 1, OfferWall = 2, Interstitial = 3 };

class AdsInfo : public Config::IRegistryData {
public:
    std::string Id;
    AdType Type = AdType::MainMenu;
    std::string SDKKey;
    std::string GetId() const override { return Id; }
    static void Describe(engine::reflect::TypeBuilder<AdsInfo>& type);
};

}  // namespace Data

namespace Config {

// The numbers are written out, so adding a platform in the middle does not shift the others; a new
// one also needs a line in DescribeEnum and in ToString.
enum class AdsPlatform : int32_t { TapJoy = 0, IronSource = 1, Tessel = 2 };
void DescribeEnum(engine::reflect::EnumBuilder<AdsPlatform>& e);
std::string ToString(AdsPlatform platform);

class AdsPlatformData : public IRegistryData {
public:
    AdsPlatform Platform = AdsPlatform::TapJoy;
    std::string AndroidSDKKey;
    std::string IOSSDKKey;
    const std::string& SDKKey() const { return AndroidSDKKey; }
    std::string GetId() const override { return ToString(Platform); }
    static void Describe(engine::reflect::TypeBuilder<AdsPlatformData>& type);
};

// The per-environment donor of AdsRegistry.
class ADSPlatformDataRegistry : public RegistryListBase<AdsPlatformData> {
public:
    const std::string& Environment() const { return _environment; }
    static void Describe(engine::reflect::TypeBuilder<ADSPlatformDataRegistry>& type);

private:
    std::string _environment;
};

class AdsRegistry : public EnvironmentRegistryListBase<ADSPlatformDataRegistry, Data::AdsInfo> {
public:
    // Decides which donor row supplies the keys; after a change the rows keep the former
    // platform's keys until the next UpdateEnvironmentData.
    AdsPlatform Platform = AdsPlatform::Tessel;
    std::string AndroidKey;
    std::string IOSKey;
    bool EnableLogs = false;

    const std::string& Environment() const { return _environment; }
    const std::string& SDKKey() const { return AndroidKey; }

    void UpdateEnvironmentData(const ADSPlatformDataRegistry& donorDataRegistry) override;
    static void Describe(engine::reflect::TypeBuilder<AdsRegistry>& type);

private:
    std::string _environment;
};

}  // namespace Config
