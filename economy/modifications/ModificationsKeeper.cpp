/*
 * Selects modification rows by exact type or activation rule id.
 */
#include "economy/modifications/ModificationsKeeper.h"

ModificationsKeeper::ModificationsKeeper(Token) {}
ModificationsKeeper::~ModificationsKeeper() = default;

REGISTER_KEEPER(ModificationsKeeper);

ModificationsKeeper::ItemList ModificationsKeeper::GetByModificationType(const std::string& type) const {
    // Walks the whole table on each call, so frequent callers should keep the result. Null rows
    // are skipped.
    return FindAll([&type](const ItemPtr& row) { return row && row->ModificationType == type; });
}

ModificationsKeeper::ItemList ModificationsKeeper::GetByRule(const std::string& ruleId) const {
    return FindAll([&ruleId](const ItemPtr& row) { return row && row->ActivationRuleId == ruleId; });
}
