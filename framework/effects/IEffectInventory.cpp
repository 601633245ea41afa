/*
 * Holds the single inventory pointer shared by effects and rules; it is not owned, so the binder
 * controls its lifetime.
 */
#include "framework/effects/IEffectInventory.h"

namespace {

IEffectInventory*& boundInventory() {
    static IEffectInventory* inventory = nullptr;
    return inventory;
}

}  // namespace

void EffectInventory::Bind(IEffectInventory* inventory) { boundInventory() = inventory; }

IEffectInventory* EffectInventory::Current() { return boundInventory(); }
