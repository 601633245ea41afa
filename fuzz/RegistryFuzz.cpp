// The settings registries (assets/config/<Registry>.json). An input is the
// registry's name on the first line and its file text after it. A refused
// text leaves the registry's values as they were.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/JsonSerializer.h"
#include "framework/config/AdsRegistry.h"
#include "framework/config/AdsSettings.h"
#include "framework/config/AnalyticsRegistry.h"
#include "framework/config/AppLovinSettingsRegistry.h"
#include "framework/config/ChestSettingsRegistry.h"
#include "framework/config/DebugSettings.h"
#include "framework/config/GeneralSettingsRegistry.h"
#include "framework/config/HeirloomEffectSettingsRegistry.h"
#include "framework/config/IAPSettingsRegistry.h"
#include "framework/config/LeaderboardsSettingsRegistry.h"
#include "framework/config/LevelRegistry.h"
#include "framework/config/LocalPushNotificationSettingsRegistry.h"
#include "framework/config/NetworkSettings.h"
#include "framework/config/NimbrelSettingsRegistry.h"
#include "framework/config/RegistryLoader.h"
#include "framework/config/SocialAchievementsRegistry.h"
#include "framework/config/ViewConfig.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// Serialises a registry to JSON text so that two states can be compared as plain strings.
template <typename T>
std::string stateOf(const T& registry) {
    std::string out;
    // A failed write yields this fixed text, so a registry that stops being writable after a read
    // still shows up as changed.
    if (!engine::json::JsonSerializer::Write(registry, out)) return "(cannot be written)";
    return out;
}

// Reads the shipped text into a new registry, snapshots it, then reads the fuzz text over it. Only
// a refused read is compared with the snapshot; an accepted one may change the values. The
// registry is local, so nothing has to be restored before the next input.
template <typename T>
void readChecked(std::string_view text) {
    // Read over the shipped values, as start-up does.
    static const std::string shipped = [] {
        // The static belongs to one instantiation, so each registry type loads its file once per
        // process, under its own reflected name.
        const std::string name = engine::reflect::TypeInfo::Of<T>().Name();
        std::ifstream in(Config::RegistryLoader().PathOf(name), std::ios::binary);
        std::stringstream file;
        file << in.rdbuf();
        return file.str();
    }();
    T registry;
    Config::RegistryLoader::ReadText(shipped, registry, "shipped");
    // Taken after the shipped read, otherwise the shipped values themselves would count as a
    // change.
    const std::string before = stateOf(registry);
    if (Config::RegistryLoader::ReadText(text, registry, "fuzz input")) return;
    fuzz::ExpectUnchanged(before, stateOf(registry), engine::reflect::TypeInfo::Of<T>().Name());
}

using Reader = void (*)(std::string_view);
// Position matters here as well as the name, because an unknown name picks its reader by index.
// With sixteen entries, a name starting with 'X' (88) gives 88 % 16 = 8, which is
// IAPSettingsRegistry, so inserting or moving a row sends such inputs to other registries.
const std::vector<std::pair<std::string_view, Reader>>& readers() {
    static const std::vector<std::pair<std::string_view, Reader>> all = {
        {"GeneralSettingsRegistry", readChecked<Config::GeneralSettingsRegistry>},
        {"ViewConfig", readChecked<Config::ViewConfig>},
        {"NetworkSettings", readChecked<Config::NetworkSettings>},
        {"DebugSettings", readChecked<Data::DebugSettings>},
        {"SocialAchievementsRegistry", readChecked<Config::SocialAchievementsRegistry>},
        {"AnalyticsRegistry", readChecked<Config::AnalyticsRegistry>},
        {"AdsRegistry", readChecked<Config::AdsRegistry>},
        {"AdsSettings", readChecked<Config::AdsSettings>},
        {"IAPSettingsRegistry", readChecked<Config::IAPSettingsRegistry>},
        {"LeaderboardsSettingsRegistry", readChecked<Config::LeaderboardsSettingsRegistry>},
        {"ChestSettingsRegistry", readChecked<Config::ChestSettingsRegistry>},
        {"HeirloomEffectSettingsRegistry", readChecked<Config::HeirloomEffectSettingsRegistry>},
        {"LocalPushNotificationSettingsRegistry", readChecked<Config::LocalPushNotificationSettingsRegistry>},
        {"NimbrelSettingsRegistry", readChecked<Config::NimbrelSettingsRegistry>},
        {"LevelRegistry", readChecked<Config::LevelRegistry>},
        {"AppLovinSettingsRegistry", readChecked<Config::AppLovinSettingsRegistry>},
    };
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    const std::size_t newline = input.find('\n');
    const std::string_view name = input.substr(0, newline);
    // For "DebugSettings", a newline and "{}", the newline is at 13, so the text starts at 14.
    // Without a newline the whole input is the name; the npos check is needed because npos + 1
    // wraps to 0 and would pass the whole input as the text too.
    const std::string_view text = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    for (const auto& [registryName, read] : readers()) {
        // The match is exact, so a different case or a trailing carriage return sends the input to
        // the fallback below.
        if (registryName != name) continue;
        read(text);
        return 0;
    }
    // An unknown name still reaches some registry, chosen by its first byte.
    if (!name.empty()) readers()[static_cast<unsigned char>(name[0]) % readers().size()].second(text);
    return 0;
}
