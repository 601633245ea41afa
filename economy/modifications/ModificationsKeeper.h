#pragma once

#include <string>

#include "economy/modifications/Modification.h"
#include "framework/keepers/Keeper.h"

// The table of every modification row, read from the game data.
class ModificationsKeeper final : public Keeper<ModificationsKeeper, Modification> {
public:
    explicit ModificationsKeeper(Token);
    ~ModificationsKeeper() override;

    std::string DebugDescription;

    // In table order.
    ItemList GetByModificationType(const std::string& type) const;
    // The rows whose ActivationRuleId is ruleId, in table order.
    ItemList GetByRule(const std::string& ruleId) const;
};
