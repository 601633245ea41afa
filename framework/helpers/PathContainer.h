#pragma once

#include <string>
#include <string_view>

namespace Utils {

// Folder names under the resources and data folders, and the preference keys
// the analytics sinks keep their queued events under.
class PathContainer {
public:
    static constexpr std::string_view RESOURCES_FOLDER_MINIGAME_PREFABS = "Prefabs/Minigames/";
    static constexpr std::string_view RESOURCES_FOLDER_WINDOWS_PREFABS = "Prefabs/Windows/";
    static constexpr std::string_view RESOURCES_FOLDER_VIEWS_PREFABS = "Prefabs/Views/";
    static constexpr std::string_view RESOURCES_FOLDER_MINIGAME_AUDIOS = "Audios/Minigames/";
    static constexpr std::string_view RESOURCES_FOLDER_AUDIO = "Audio/";
    static constexpr std::string_view DATA_FOLDER_IAP_REGISTRY = "Assets/Data/Registries/";
    static constexpr std::string_view DATA_FOLDER_IAP_SKU = "Assets/Data/Registries/IAP/";
    static constexpr std::string_view DATA_FOLDER_ADS_PLATFORM_DATA_REGISTRY = "Assets/Data/Registries/ADS/";

    // The backend sink's event list.
    static inline const std::string EVENTS_PREFS_KEY = "NetworkEvents";
    static inline const std::string FLURRY_EVENTS_PREFS_KEY = "FlurryEvents";
};

}  // namespace Utils

// Holds nothing: kept as a type of its own for the code that names it.
class PathConst {
public:
    PathConst() = default;
};
