#pragma once

#include <memory>
#include <string>

#include "framework/keepers/KeeperItem.h"

// A row of the game-resource table: an icon id (the row's Id) and the
// resources-folder path of its sprite or template.
class GameResource : public KeeperItem {
public:
    std::string Path = "Icons/Default";
    std::string Description = "Empty";

    // A new row with the Id "default" and the defaults above.
    static std::unique_ptr<GameResource> Dummy();

    static void Describe(engine::reflect::TypeBuilder<GameResource>& type);
};
