/*
 * Keeper of the Quests rows, from which the quest list reads its order.
 */
#pragma once

#include <string>

#include "economy/quests/Quests.h"
#include "framework/keepers/Keeper.h"

class QuestsKeeper final : public Keeper<QuestsKeeper, Quests> {
public:
    explicit QuestsKeeper(Token);
    ~QuestsKeeper() override;

    std::string DebugDescription;
};
