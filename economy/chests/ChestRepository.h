#pragma once

#include <map>
#include <memory>
#include <vector>

#include "economy/chests/ChestModel.h"

// One model per chest kind, from the chest settings (the first row of each kind).
class ChestRepository {
public:
    void Construct(Config::ChestSettingsRegistry& chestSettings);

    // Null, with an error line, for a kind without settings.
    ChestModel* GetChestByType(ChestTypes type) const;
    std::vector<ChestModel*> GetChestsList() const;
    bool IsTheAllChestAreDisabled() const;

private:
    std::map<ChestTypes, std::unique_ptr<ChestModel>> chests;
};
