/*
 * Reads technology ownership from the inventory, where a missing item counts as not owned.
 */
#include "economy/modifications/Technologies.h"

#include "economy/inventory/InventoryBridge.h"

bool Technologies::IsOpen(std::string_view id) {
    const auto item = InventoryBridge::Instance().GetById("!" + std::string(id));
    return item && item->Count > 0.0f;
}
