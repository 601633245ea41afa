#pragma once

#include "engine/sdk/IStorePlatform.h"

// The store's own record of a product, as the store reports a purchase: its
// definition, metadata, availability, transaction id and receipt.
class StoreProduct : public engine::sdk::StoreItem {
public:
    StoreProduct() = default;
    explicit StoreProduct(engine::sdk::StoreItem item) : engine::sdk::StoreItem(std::move(item)) {}
};
