#pragma once

#include <cstdint>
#include <string>

// The merchant's one offer: Count of ResourceId for Cost coins.
struct MerchantDeal {
    std::string ResourceId;
    int32_t Count = 0;
    int32_t Cost = 0;

    // "I'll trade you {0} {1}": the count and the good's localized name.
    std::string Localize() const;
};
