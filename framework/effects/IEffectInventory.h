#pragma once

#include <optional>
#include <string>

class EffectResults;

// What effects and rules need of the player's inventory. The inventory bridge
// implements it and binds itself at start-up; tests bind a fake.
class IEffectInventory {
public:
    virtual ~IEffectInventory() = default;

    // The item's count, or nothing when the inventory holds no item of that id.
    virtual std::optional<float> FindCountOf(const std::string& id) = 0;
    // Adds amount to the item's count (creating the item), with no expiry dates.
    virtual void AddToInventory(const std::string& id, float amount) = 0;
    // The item's maximum without storage bonuses.
    virtual float GetClearMaxCountOf(const std::string& id) = 0;
    // The production set of the last production step; null before the first step.
    virtual const EffectResults* LastProductionResults() = 0;
};

namespace EffectInventory {

// The inventory effects and rules read; nullptr unbinds. Without one every
// item counts as missing and nothing can be added.
void Bind(IEffectInventory* inventory);
IEffectInventory* Current();

}  // namespace EffectInventory
