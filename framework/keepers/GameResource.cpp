/*
 * Creates the default row and describes the row's two own fields by name, on top of those of
 * KeeperItem.
 */
#include "framework/keepers/GameResource.h"

std::unique_ptr<GameResource> GameResource::Dummy() {
    auto row = std::make_unique<GameResource>();
    row->Id = "default";
    return row;
}

void GameResource::Describe(engine::reflect::TypeBuilder<GameResource>& type) {
    type.Base<KeeperItem>().Field("Path", &GameResource::Path).Field("Description", &GameResource::Description);
}
