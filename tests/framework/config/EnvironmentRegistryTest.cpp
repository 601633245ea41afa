/*
 * Reads small JSON texts into an ads or analytics registry and into its donor registry, then calls
 * UpdateEnvironmentData and checks the keys, the environment name and the log. Donor rows are
 * matched by platform, not by position. The registries are read before the LogCapture is created,
 * so the exact line checks concern the update alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/config/AdsRegistry.h"
#include "framework/config/AnalyticsRegistry.h"
#include "framework/config/RegistryLoader.h"
#include "framework/log/LogCapture.h"

namespace {

// EXPECT_TRUE reports a failed read and carries on, which is needed here: the fatal ASSERT macros
// only compile in functions that return void.
template <typename T>
T Read(const char* text) {
    T registry;
    EXPECT_TRUE(Config::RegistryLoader::ReadText(text, registry, "test"));
    return registry;
}

std::vector<std::string> Texts(LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& [level, line] : log.Lines()) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(AdsRegistry, TheOwnPlatformsDonorRowKeysEveryRowAndEachRowIsLogged) {
    auto registry = Read<Config::AdsRegistry>(
        R"({"Platform": "Tessel", "RegistryItems": [{"Id": "menu", "Type": 0}, {"Id": "video", "Type": 1}]})");
    // The TapJoy row comes first, so code that simply took the first donor row would hand out
    // tap-android and fail below.
    const auto donor = Read<Config::ADSPlatformDataRegistry>(R"({"_environment": "DEV", "RegistryItems": [
        {"Platform": "TapJoy", "AndroidSDKKey": "tap-android", "IOSSDKKey": "tap-ios"},
        {"Platform": "Tessel", "AndroidSDKKey": "tessel-android", "IOSSDKKey": "tessel-ios"}]})");
    LogCapture log;
    registry.UpdateEnvironmentData(donor);

    for (const Data::AdsInfo& row : registry.GetItems()) EXPECT_EQ(row.SDKKey, "tessel-android") << row.Id;
    EXPECT_EQ(registry.SDKKey(), "tessel-android");
    EXPECT_EQ(registry.IOSKey, "tessel-ios");
    EXPECT_EQ(registry.Environment(), "DEV");
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"[Ads] menu menu with DEV was initialized ",
                                                      "[Ads] video video with DEV was initialized "}));

    // A donor without the platform leaves the keys as they were.
    const auto other = Read<Config::ADSPlatformDataRegistry>(
        R"({"_environment": "PROD", "RegistryItems": [{"Platform": "TapJoy", "AndroidSDKKey": "x"}]})");
    // The environment name follows the donor even when none of its rows match, so it moves to PROD
    // while the key stays.
    registry.UpdateEnvironmentData(other);
    EXPECT_EQ(registry.GetItems().front().SDKKey, "tessel-android");
    EXPECT_EQ(registry.Environment(), "PROD");
}

TEST(AnalyticsRegistry, RowsTakeTheirPlatformsKeyWhichTheLogNeverShows) {
    auto registry = Read<Config::AnalyticsRegistry>(
        R"({"_aDummySDKKey": "dummy", "RegistryItems": [{"Id": "Flurry"}, {"Id": "Adjust"}]})");
    const auto donor = Read<Config::AnalyticsPlatformDataRegistry>(
        R"({"_environment": "TEST", "RegistryItems": [{"Platform": "Flurry", "AndroidSDKKey": "flurry-secret"}]})");
    LogCapture log;
    registry.UpdateEnvironmentData(donor);
    EXPECT_EQ(registry.SDKKey(Config::AnalyticsPlatform::Flurry), "flurry-secret");
    // The donor has no Adjust row, so the key comes from _aDummySDKKey, and the log gains a third
    // line after the two row lines.
    EXPECT_EQ(registry.SDKKey(Config::AnalyticsPlatform::Adjust), "dummy");

    const auto lines = log.Lines();
    // Fatal on purpose of indexing: lines[2] below would be out of range with fewer lines.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].second, "[Analytics] Flurry with TEST was initialized ");
    EXPECT_EQ(lines[1].second, "[Analytics] Adjust with TEST was initialized ");
    EXPECT_EQ(lines[2].first, engine::LogLevel::Info);
    EXPECT_EQ(lines[2].second, "[ERROR] [Analytics] SDK key for Adjust wasn't found!");
    for (const auto& [level, line] : lines) EXPECT_EQ(line.find("flurry-secret"), std::string::npos) << line;
}
