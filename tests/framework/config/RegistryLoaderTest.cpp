/*
 * Checks how registries are filled from JSON files and how they are then served. One group loads
 * the real files under assets/config through RegistryLoader and looks at selected values; another
 * writes broken, partial or absent files into a temporary folder and checks the fallbacks and log
 * lines. The installer test takes the same shipped folder through a dependency container and
 * checks binding order and object identity. The last tests build records in memory and need no
 * files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/di/Container.h"
#include "fixtures/TempDir.h"
#include "framework/config/AdsRegistry.h"
#include "framework/config/AdsSettings.h"
#include "framework/config/AnalyticsRegistry.h"
#include "framework/config/AppLovinSettingsRegistry.h"
#include "framework/config/ChestSettingsRegistry.h"
#include "framework/config/DebugSettings.h"
#include "framework/config/GameData.h"
#include "framework/config/GeneralSettingsRegistry.h"
#include "framework/config/HeirloomEffectSettingsRegistry.h"
#include "framework/config/IAPSettingsRegistry.h"
#include "framework/config/LeaderboardsSettingsRegistry.h"
#include "framework/config/LevelRegistry.h"
#include "framework/config/LocalPushNotificationSettingsRegistry.h"
#include "framework/config/NetworkSettings.h"
#include "framework/config/NimbrelSettingsRegistry.h"
#include "framework/config/RegistryInstaller.h"
#include "framework/config/RegistryLoader.h"
#include "framework/config/SocialAchievementsRegistry.h"
#include "framework/config/ViewConfig.h"
#include "framework/log/LogCapture.h"

namespace {

std::filesystem::path ShippedFolder() { return std::filesystem::path(BRAMBLEHOLT_SOURCE_DIR) / "assets" / "config"; }

// Level and text have to match on the same line; a matching text logged at another level does not
// count.
bool AnyLineContains(LogCapture& log, engine::LogLevel level, const std::string& text) {
    for (const auto& [lineLevel, line] : log.Lines())
        if (lineLevel == level && line.find(text) != std::string::npos) return true;
    return false;
}

// The stream closes when the function returns, so the text is flushed to disk before a loader
// opens the file. Binary mode keeps line ends as given on all platforms.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace

TEST(RegistryLoader, EveryShippedRegistryFileLoadsWithoutComplaint) {
    LogCapture log;
    Config::RegistryLoader loader(ShippedFolder());
    int loaded = 0;
    // The generic lambda takes its registry by value, which gives each temporary below a name that
    // LoadInto can fill. The filled copy is dropped afterwards; only success is counted.
    auto load = [&](auto registry) { loaded += loader.LoadInto(registry) ? 1 : 0; };
    load(Config::GeneralSettingsRegistry{});
    load(Config::ViewConfig{});
    load(Config::NetworkSettings{});
    load(Data::DebugSettings{});
    load(Config::SocialAchievementsRegistry{});
    load(Config::AnalyticsRegistry{});
    load(Config::AdsRegistry{});
    load(Config::AdsSettings{});
    load(Config::IAPSettingsRegistry{});
    load(Config::LeaderboardsSettingsRegistry{});
    load(Config::ChestSettingsRegistry{});
    load(Config::HeirloomEffectSettingsRegistry{});
    load(Config::LocalPushNotificationSettingsRegistry{});
    load(Config::NimbrelSettingsRegistry{});
    load(Config::LevelRegistry{});
    load(Config::AppLovinSettingsRegistry{});
    EXPECT_EQ(loaded, 16);
    // The streamed front() is evaluated only when the check fails, that is when at least one line
    // exists, so an empty log does not reach it.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().second;
}

TEST(RegistryLoader, ShippedValuesArriveInTheRegistries) {
    Config::RegistryLoader loader(ShippedFolder());

    auto network = loader.Load<Config::NetworkSettings>();
    EXPECT_FALSE(network->GetOfflineMode());
    EXPECT_FLOAT_EQ(network->ConnectionCheckTimerInSeconds(), 1.0f);
    EXPECT_FLOAT_EQ(network->LoginTimeoutSeconds(), 300.0f);
    EXPECT_FLOAT_EQ(network->MaxFailedLoginAttempts(), 3.0f);

    auto general = loader.Load<Config::GeneralSettingsRegistry>();
    EXPECT_EQ(general->Data().GetApplicationIdentifier(), "com.tessel.brambleholt");
    // Start must be strictly below end, so the shipped push window is not empty and does not run
    // past midnight.
    EXPECT_LT(general->Data().PushAllowedStartHours, general->Data().PushAllowedEndHours);

    // No backend address: the game plays offline.
    EXPECT_EQ(loader.Load<Config::NimbrelSettingsRegistry>()->ConfigUrl(), "");

    auto levels = loader.Load<Config::LevelRegistry>();
    ASSERT_NE(levels->GetById("Main"), nullptr);
    ASSERT_NE(levels->GetById("Intro_8_26"), nullptr);
    EXPECT_EQ(levels->GetById("main"), nullptr);  // ids are case-sensitive

    auto chests = loader.Load<Config::ChestSettingsRegistry>();
    for (ChestTypes type : {ChestTypes::regular, ChestTypes::silver, ChestTypes::gold}) {
        const Data::ChestSettings* chest = chests->GetByType(type);
        // The pointer is dereferenced right after, so a missing chest type has to end the test
        // here.
        ASSERT_NE(chest, nullptr);
        EXPECT_GT(chest->AppearingTime, 0.0f);
        EXPECT_FALSE(chest->ChestRewards.empty());
    }

    auto heirlooms = loader.Load<Config::HeirloomEffectSettingsRegistry>();
    for (auto type : {Data::HeirloomType::Prefix, Data::HeirloomType::Name, Data::HeirloomType::Suffix,
                      Data::HeirloomType::Honorific})
        EXPECT_FALSE(heirlooms->GetByType(type).empty());

    auto pushes = loader.Load<Config::LocalPushNotificationSettingsRegistry>();
    EXPECT_NE(pushes->GetById("ReturnToGame3"), nullptr);
    // An empty optional would mean repeated ids. With a value present, the size of 4 counts
    // distinct ids rather than rows.
    ASSERT_TRUE(pushes->ToDictionary().has_value());
    EXPECT_EQ(pushes->ToDictionary()->size(), 4u);

    auto analytics = loader.Load<Config::AnalyticsRegistry>();
    ASSERT_NE(analytics->GetById("Backend"), nullptr);
    EXPECT_FALSE(analytics->AllowedEvents(Config::AnalyticsPlatform::Backend).empty());
    EXPECT_TRUE(analytics->AllowedEvents(Config::AnalyticsPlatform::Adjust).empty());

    EXPECT_EQ(loader.Load<Config::AppLovinSettingsRegistry>()->GetAdUnits().size(), 3u);
    EXPECT_EQ(loader.Load<Config::AdsRegistry>()->Platform, Config::AdsPlatform::Tessel);
}

TEST(RegistryLoader, ShippedFilesHoldNoSdkKeys) {
    Config::RegistryLoader loader(ShippedFolder());
    auto analytics = loader.Load<Config::AnalyticsRegistry>();
    for (const Config::PlatformInfo& row : analytics->GetItems()) EXPECT_EQ(row.SDKKey, "") << row.GetId();
    auto ads = loader.Load<Config::AdsRegistry>();
    EXPECT_EQ(ads->AndroidKey, "");
    EXPECT_EQ(ads->IOSKey, "");
    EXPECT_EQ(loader.Load<Config::AppLovinSettingsRegistry>()->AppLovinSDKId, "");
}

TEST(RegistryLoader, BadFilesAreLoggedAndLeaveTheDefaults) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Each text fails for a different reason. The first is cut off, the second is valid JSON with
    // a text where a number belongs, the third is valid JSON of the wrong shape, and in the last
    // 1e300 is far above the largest float, about 3.4e38.
    const Case cases[] = {
        {"broken syntax", R"({"_isOfflineMode": true, )"},
        {"wrong type late in the file", R"({"_isOfflineMode": true, "_connectionCheckTimerInSeconds": "fast"})"},
        {"not an object", R"([1, 2, 3])"},
        {"number that does not fit", R"({"_isOfflineMode": true, "_loginTimeoutSeconds": 1e300})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case keeps the file of one case from being read by the next.
        testing_support::TempDir folder;
        WriteFile(folder / "NetworkSettings.json", c.text);
        LogCapture log;
        // Freshly constructed, so the values checked below are the constructor's defaults: online,
        // 1 second and 300 seconds.
        Config::NetworkSettings settings;
        EXPECT_FALSE(Config::RegistryLoader(folder.Path()).LoadInto(settings));
        // Nothing of the bad file was taken, not even its good first member.
        EXPECT_FALSE(settings.GetOfflineMode());
        EXPECT_FLOAT_EQ(settings.ConnectionCheckTimerInSeconds(), 1.0f);
        EXPECT_FLOAT_EQ(settings.LoginTimeoutSeconds(), 300.0f);
        // Two errors are expected, one naming the file and one naming the registry that stays as
        // it was.
        EXPECT_TRUE(AnyLineContains(log, engine::LogLevel::Error, "NetworkSettings.json is malformed"));
        EXPECT_TRUE(AnyLineContains(log, engine::LogLevel::Error, "NetworkSettings keeps its defaults"));
    }
}

// Two kinds of absence give different values. Without a file the constructed defaults stay, so the
// login timeout is 300; with a readable file that omits the member, the timeout becomes 0, the
// zero value of its type. Leaving a member out of a file is therefore not a way to keep its
// default.
TEST(RegistryLoader, MissingFileWarnsAndMissingMembersTakeTypeDefaults) {
    testing_support::TempDir folder;
    Config::RegistryLoader loader(folder.Path());
    {
        LogCapture log;
        auto settings = loader.Load<Config::NetworkSettings>();
        EXPECT_FLOAT_EQ(settings->LoginTimeoutSeconds(), 300.0f);
        EXPECT_TRUE(AnyLineContains(log, engine::LogLevel::Warning, "NetworkSettings.json not found"));
    }
    WriteFile(folder / "NetworkSettings.json", R"({"_isOfflineMode": true})");
    auto settings = loader.Load<Config::NetworkSettings>();
    EXPECT_TRUE(settings->GetOfflineMode());
    EXPECT_FLOAT_EQ(settings->LoginTimeoutSeconds(), 0.0f);

    // The save key's source must survive a file that leaves it out.
    WriteFile(folder / "GeneralSettingsRegistry.json", R"({"RegistryData": {"PushAllowedStartHours": 8}})");
    auto general = loader.Load<Config::GeneralSettingsRegistry>();
    EXPECT_EQ(general->Data().PushAllowedStartHours, 8);
    // The stored field really is empty; the fallback identifier comes from the getter. Code that
    // reads the field directly misses the fallback.
    EXPECT_EQ(general->Data().ApplicationIdentifier, "");
    EXPECT_EQ(general->Data().GetApplicationIdentifier(), "com.tessel.brambleholt");
}

// Installs into a real container, starts it and resolves by interface and by concrete type. The
// position of each registry matters here, not just its presence.
TEST(RegistryInstaller, BindsTheSixteenRegistriesInOrderWithTheirDataBindings) {
    LogCapture log;
    engine::di::Container container;
    Bootstrap::RegistryInstaller installer(ShippedFolder());
    installer.InstallBindings(container);
    container.Start();
    EXPECT_EQ(installer.Container(), &container);

    std::vector<Config::IRegistry*> registries = container.ResolveAll<Config::IRegistry>();
    ASSERT_EQ(registries.size(), 16u);
    const auto& names = Bootstrap::RegistryInstaller::RegistryNames();
    for (std::size_t i = 0; i < registries.size(); ++i) {
        // Dereferencing inside typeid gives the dynamic type behind the interface pointer. The
        // returned name is compiler-specific and may be mangled, so the class name is searched for
        // inside it instead of being compared whole.
        std::string typeName = typeid(*registries[i]).name();
        EXPECT_NE(typeName.find(std::string(names[i])), std::string::npos) << i << ": " << typeName;
    }
    // Four of the registries are also reachable through this second interface.
    EXPECT_EQ(container.ResolveAll<Config::IGameDataSettings>().size(), 4u);

    auto& notifications = container.Resolve<Config::LocalPushNotificationSettingsRegistry>();
    auto& rows = container.Resolve<std::vector<Data::LocalPushNotificationSettings>>();
    // The sizes are compared first because the loop indexes both lists with the same counter.
    ASSERT_EQ(rows.size(), notifications.GetItems().size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].GetId(), notifications.GetItems()[i].GetId());

    // Comparing addresses shows that the bound settings are the registry's own record. A copy
    // would pass a comparison by value but miss later changes to the registry.
    EXPECT_EQ(&container.Resolve<Data::GeneralSettings>(), &container.Resolve<Config::GeneralSettingsRegistry>().Data());
    // The two registry types are related by inheritance, so the cast is needed to compare
    // addresses of one type. Asking for social achievements must not yield the leaderboards
    // object.
    EXPECT_NE(&container.Resolve<Config::SocialAchievementsRegistry>(),
              static_cast<Config::SocialAchievementsRegistry*>(&container.Resolve<Config::LeaderboardsSettingsRegistry>()));
    EXPECT_TRUE(log.Lines().empty());
}

// GetById stays usable with repeated ids and returns the row set first, here the one with scene
// "Game". ToDictionary refuses the whole list, returning no value and logging the id.
TEST(RegistryListBase, RepeatedIdsRefuseToDictionaryAndGetByIdTakesTheFirst) {
    Config::LevelRegistry levels;
    Data::LevelData first, second;
    first.Name = second.Name = "Main";
    first.ScenePath = "Game";
    second.ScenePath = "Other";
    levels.SetItems({first, second});
    EXPECT_EQ(levels.GetById("Main")->ScenePath, "Game");
    LogCapture log;
    EXPECT_FALSE(levels.ToDictionary().has_value());
    EXPECT_TRUE(AnyLineContains(log, engine::LogLevel::Error, "\"Main\" more than once"));
}

TEST(GameDataRecords, GoalValueAndVersionText) {
    struct Case {
        Data::GoalTypes type;
        double expected;
    };
    // Cash and hype goals are stored in thousands, so 2.5 becomes 2500. The type with value 0 is
    // left unscaled and stays 2.5.
    for (const Case& c : {Case{Data::GoalTypeEarnCash, 2500.0}, Case{Data::GoalTypeHypePerSec, 2500.0},
                          Case{static_cast<Data::GoalTypes>(0), 2.5}}) {
        Data::AchievementRewardSettings reward;
        reward.GoalType = c.type;
        reward.GoalValue = 2.5;
        EXPECT_DOUBLE_EQ(reward.MultipliedGoalValue(), c.expected);
    }
    Data::GameDataVersion version{1, 2}, same{1, 2}, other{1, 3};
    EXPECT_EQ(version.ToString(), "1.2");
    EXPECT_TRUE(version.AreEqual(same));
    // The versions differ only in the second number, so comparing the first alone would wrongly
    // call them equal.
    EXPECT_FALSE(version.AreEqual(other));
}

// Sends three records in turn to one registry: no chest list, a list with one unnamed row, and a
// list with one named row out of two. Only the last may replace the shipped row.
TEST(GameDataSettings, ChestRefreshKeepsRowsUnlessTheRecordBringsUsableOnes) {
    Config::ChestSettingsRegistry chests;
    Data::ChestSettings shipped;
    shipped.Id = "regular_chest";
    chests.SetItems({shipped});

    LogCapture log;
    Data::GameData missing;
    chests.UpdateData(missing);
    EXPECT_EQ(chests.GetItems().at(0).Id, "regular_chest");

    Data::GameData unnamed;
    unnamed.Chests.emplace(1);  // one row without an id
    chests.UpdateData(unnamed);
    EXPECT_EQ(chests.GetItems().at(0).Id, "regular_chest");
    // The capture spans both refused updates, so these two warnings are looked for after the
    // second one.
    EXPECT_TRUE(AnyLineContains(log, engine::LogLevel::Warning, "ChestSettings remote registry is null!"));
    EXPECT_TRUE(AnyLineContains(log, engine::LogLevel::Warning, "All data empty for ChestSettings"));

    Data::GameData fresh;
    // Of the two rows only the second gets an id. The result has length 1, so the unnamed row is
    // dropped and the shipped regular_chest is replaced, not merged with the new one.
    fresh.Chests.emplace(2);
    (*fresh.Chests)[1].Id = "gold_chest";
    chests.UpdateData(fresh);
    ASSERT_EQ(chests.Length(), 1);
    EXPECT_EQ(chests.GetItems()[0].Id, "gold_chest");
}
