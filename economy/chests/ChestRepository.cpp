/*
 * Builds and owns one ChestModel per chest kind and hands out plain pointers to them. Those
 * pointers last until Construct runs again, since it clears the map first.
 */
#include "economy/chests/ChestRepository.h"

#include <string>

#include "engine/core/Debug.h"

void ChestRepository::Construct(Config::ChestSettingsRegistry& chestSettings) {
    chests.clear();
    for (const Data::ChestSettings& row : chestSettings.GetItems()) {
        if (chests.contains(row.Type)) continue;
        chests.emplace(row.Type, std::make_unique<ChestModel>(row));
    }
}

ChestModel* ChestRepository::GetChestByType(ChestTypes type) const {
    auto it = chests.find(type);
    if (it != chests.end()) return it->second.get();
    engine::Debug::LogError("[ChestRepository] no chest settings of type " + std::to_string(static_cast<int>(type)));
    return nullptr;
}

// The list follows the order of the ChestTypes values, not that of the settings rows.
std::vector<ChestModel*> ChestRepository::GetChestsList() const {
    std::vector<ChestModel*> list;
    for (const auto& [type, model] : chests) list.push_back(model.get());
    return list;
}

// Also true when there are no chests.
bool ChestRepository::IsTheAllChestAreDisabled() const {
    for (const auto& [type, model] : chests)
        if (model->GetState()) return false;
    return true;
}
