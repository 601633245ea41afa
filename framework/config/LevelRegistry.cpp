/*
 * Describes the level rows and their registry, and formats a level as text.
 */
#include "framework/config/LevelRegistry.h"

namespace Data {

// The text labels Name as Id because a level's name is its id: "Main" gives "(LevelData, Id=Main,
// Path=...)".
std::string LevelData::ToString() const { return "(LevelData, Id=" + Name + ", Path=" + ScenePath + ")"; }

void LevelData::Describe(engine::reflect::TypeBuilder<LevelData>& type) {
    type.Field("Name", &LevelData::Name)
        .Field("ScenePath", &LevelData::ScenePath)
        .Field("IsSingleScene", &LevelData::IsSingleScene)
        .Field("Additive", &LevelData::Additive);
}

}  // namespace Data

namespace Config {

void LevelRegistry::Describe(engine::reflect::TypeBuilder<LevelRegistry>& type) {
    type.Field("RegistryItems", &LevelRegistry::RegistryItems);
}

}  // namespace Config
