/*
 * Holds the one bound modification table as a plain, unowned pointer, null until Bind sets it; a
 * later Bind replaces it.
 */
#include "economy/inventory/IInventoryModifications.h"

namespace {

IInventoryModifications*& boundModifications() {
    static IInventoryModifications* modifications = nullptr;
    return modifications;
}

}  // namespace

void InventoryModifications::Bind(IInventoryModifications* modifications) { boundModifications() = modifications; }

IInventoryModifications* InventoryModifications::Current() { return boundModifications(); }
