/*
 * Answers the inventory's questions about modifications by looking rows up in ModificationsKeeper
 * and casting them back to their real type. The inventory holds rows as KeeperItem, so each call
 * that receives one goes through asModification first and falls back to an empty or false answer
 * when the cast fails.
 */
#include "economy/modifications/ModificationsInventoryLink.h"

#include "economy/modifications/ModificationsKeeper.h"

namespace {

// Rows reach the inventory only from this table, but a stray row of another
// type must read as "no modification", not be misread.
const Modification* asModification(const KeeperItem& row) { return dynamic_cast<const Modification*>(&row); }
// The mutable form, needed because the purchase test stores quest progress on the row.
Modification* asModification(KeeperItem& row) { return dynamic_cast<Modification*>(&row); }

}  // namespace

ModificationsInventoryLink::ModificationsInventoryLink() { InventoryModifications::Bind(this); }

ModificationsInventoryLink::~ModificationsInventoryLink() {
    // Leaves the binding alone if another link has replaced this one.
    if (InventoryModifications::Current() == this) InventoryModifications::Bind(nullptr);
}

std::shared_ptr<KeeperItem> ModificationsInventoryLink::FindModification(const std::string& id) {
    return ModificationsKeeper::Instance().GetById(id);
}

std::string ModificationsInventoryLink::ActivationEffectIdOf(const KeeperItem& modification) {
    const Modification* row = asModification(modification);
    return row ? row->ActivationEffectId : std::string();
}

std::string ModificationsInventoryLink::ModificationTypeOf(const KeeperItem& modification) {
    const Modification* row = asModification(modification);
    return row ? row->ModificationType : std::string();
}

std::vector<std::shared_ptr<KeeperItem>> ModificationsInventoryLink::GetByModificationType(const std::string& type) {
    std::vector<std::shared_ptr<KeeperItem>> rows;
    // Copied one by one because a vector of derived pointers does not convert to a vector of base
    // pointers.
    for (const auto& row : ModificationsKeeper::Instance().GetByModificationType(type)) rows.push_back(row);
    return rows;
}

bool ModificationsInventoryLink::CanUse(KeeperItem& modification) {
    Modification* row = asModification(modification);
    return row && row->CanUse();
}

void ModificationsInventoryLink::TryDoActiveEffect(KeeperItem& modification, bool isActive) {
    // A row of another type is ignored without an error.
    if (Modification* row = asModification(modification)) row->TryDoActiveEffect(isActive);
}
