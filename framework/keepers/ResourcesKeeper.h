#pragma once

#include <string>

#include "framework/keepers/Keeper.h"
#include "framework/keepers/Resource.h"

class ResourcesKeeper final : public Keeper<ResourcesKeeper, Resource> {
public:
    explicit ResourcesKeeper(Token);
    ~ResourcesKeeper() override;

    // A note the data may fill; nothing reads it.
    std::string DebugDescription;
};
