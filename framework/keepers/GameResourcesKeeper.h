#pragma once

#include "framework/keepers/GameResource.h"
#include "framework/keepers/Keeper.h"

// The icon table. Its rows live under the id "default", each with its own Id.
// It reads its own file when first used; the session controller then loads
// the same file with the keeper JSON reader, which replaces those rows.
class GameResourcesKeeper : public Keeper<GameResourcesKeeper, GameResource> {
public:
    explicit GameResourcesKeeper(Token);
    ~GameResourcesKeeper() override;

protected:
    bool EnableSelfLoading() const override { return true; }
    bool EnableStaticLoading() const override { return true; }
};
