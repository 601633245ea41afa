#pragma once

#include <memory>
#include <string>

#include "framework/keepers/KeeperItem.h"

// One ship kind; its id is also the inventory id that counts ships of the kind.
class ShipItem final : public KeeperItem {
public:
    std::string DebugDescription;
    float SuppliesCost = 0;
    float Cargo = 0;
    float Crew = 0;
    // A number written as text.
    std::string KnowledgeBonus;

    float GetShipCount() const;
    // KnowledgeBonus read in the invariant culture; 0, with a warning, when it is not a number.
    float GetKnowledgeBonus() const;

    std::unique_ptr<KeeperItem> Clone() const override;
    static void Describe(engine::reflect::TypeBuilder<ShipItem>& type);
};
