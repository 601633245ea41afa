#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "framework/config/EnvironmentRegistryListBase.h"
#include "framework/config/IRegistryData.h"
#include "framework/config/RegistryListBase.h"

namespace Config {

enum class AnalyticsPlatform : int32_t {
    AppsFlyer = 0,
    Flurry = 1,
    Adjust = 2,
    Tenjin = 3,
    Facebook = 4,
    Singular = 5,
    Tessel = 6,
    Backend = 7,
    AppMetrica = 8,
};
void DescribeEnum(engine::reflect::EnumBuilder<AnalyticsPlatform>& e);
std::string ToString(AnalyticsPlatform platform);

// One analytics sink's settings; its row id is the platform's name.
class PlatformInfo : public IRegistryData {
public:
    // Event class names the sink may receive; absent means none listed.
    std::optional<std::vector<std::string>> Events;
    AnalyticsPlatform Id = AnalyticsPlatform::AppsFlyer;
    std::string SDKKey;
    std::string GetId() const override { return ToString(Id); }
    static void Describe(engine::reflect::TypeBuilder<PlatformInfo>& type);
};

class AnalyticsPlatformData : public IRegistryData {
public:
    AnalyticsPlatform Platform = AnalyticsPlatform::AppsFlyer;
    std::string AndroidSDKKey;
    std::string IOSSDKKey;
    const std::string& SDKKey() const { return AndroidSDKKey; }
    std::string GetId() const override { return ToString(Platform); }
    static void Describe(engine::reflect::TypeBuilder<AnalyticsPlatformData>& type);
};

class AnalyticsPlatformDataRegistry : public RegistryListBase<AnalyticsPlatformData> {
public:
    const std::string& Environment() const { return _environment; }
    static void Describe(engine::reflect::TypeBuilder<AnalyticsPlatformDataRegistry>& type);

private:
    std::string _environment;
};

class AnalyticsRegistry : public EnvironmentRegistryListBase<AnalyticsPlatformDataRegistry, PlatformInfo> {
public:
    const std::string& Environment() const { return _environment; }
    bool VerboseLog() const { return _verboseLog; }
    const std::vector<std::string>& ForbiddenBackendEvents() const { return _forbiddenBackendEvents; }

    // The platform's key; a missing or empty one is logged and the dummy key
    // is returned in its place.
    std::string SDKKey(AnalyticsPlatform platform) const;
    // The platform's allowed event names; empty when it has no row or lists none.
    std::vector<std::string> AllowedEvents(AnalyticsPlatform platform) const;

    void UpdateEnvironmentData(const AnalyticsPlatformDataRegistry& donorDataRegistry) override;
    static void Describe(engine::reflect::TypeBuilder<AnalyticsRegistry>& type);

private:
    const PlatformInfo* RowOf(AnalyticsPlatform platform) const;

    std::string _environment;
    bool _verboseLog = false;
    std::vector<std::string> _forbiddenBackendEvents;
    std::string _aDummySDKKey = "A dummy SDK key";
};

}  // namespace Config
