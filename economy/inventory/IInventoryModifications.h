#pragma once

#include <memory>
#include <string>
#include <vector>

class KeeperItem;

// What the inventory needs of the modification table, which lives above it.
// The modification layer implements it and binds it at start-up; tests bind a
// fake. Rows are handed around as KeeperItems so this layer needs no
// Modification type.
class IInventoryModifications {
public:
    virtual ~IInventoryModifications() = default;

    // The row whose id is exactly id, or null.
    virtual std::shared_ptr<KeeperItem> FindModification(const std::string& id) = 0;
    virtual std::string ActivationEffectIdOf(const KeeperItem& modification) = 0;
    virtual std::string ModificationTypeOf(const KeeperItem& modification) = 0;
    // The rows of one ModificationType, in table order.
    virtual std::vector<std::shared_ptr<KeeperItem>> GetByModificationType(const std::string& type) = 0;
    // The row's purchase test on its own activation effects.
    virtual bool CanUse(KeeperItem& modification) = 0;
    // Applies the row's on-effects (isActive) or off-effects, times the owned count.
    virtual void TryDoActiveEffect(KeeperItem& modification, bool isActive) = 0;
};

namespace InventoryModifications {

// nullptr unbinds. Without one no item has a modification row: nothing is
// buffered for production and nothing expires.
void Bind(IInventoryModifications* modifications);
IInventoryModifications* Current();

}  // namespace InventoryModifications
