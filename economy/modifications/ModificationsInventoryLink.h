/*
 * Lets inventory code query and switch modification rows through KeeperItem alone, without knowing
 * their concrete type.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/inventory/IInventoryModifications.h"

// Gives the inventory its view of the modification table. Binds itself while
// it lives.
class ModificationsInventoryLink final : public IInventoryModifications {
public:
    ModificationsInventoryLink();
    ~ModificationsInventoryLink() override;
    // Not copyable, because the binding is to this object's address and a copy would not be bound.
    ModificationsInventoryLink(const ModificationsInventoryLink&) = delete;
    ModificationsInventoryLink& operator=(const ModificationsInventoryLink&) = delete;

    std::shared_ptr<KeeperItem> FindModification(const std::string& id) override;
    // Empty for a row of another type.
    std::string ActivationEffectIdOf(const KeeperItem& modification) override;
    std::string ModificationTypeOf(const KeeperItem& modification) override;
    std::vector<std::shared_ptr<KeeperItem>> GetByModificationType(const std::string& type) override;
    // Not const: the test records progress on the row.
    bool CanUse(KeeperItem& modification) override;
    void TryDoActiveEffect(KeeperItem& modification, bool isActive) override;
};
