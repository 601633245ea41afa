/*
 * Builds the merchant's offer sentence, falling back to the raw resource id when the good has no
 * resource row or no name key.
 */
#include "economy/merchant/MerchantDeal.h"

#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"

std::string MerchantDeal::Localize() const {
    std::string name = ResourceId;
    if (auto resource = ResourcesKeeper::Instance().GetById(ResourceId); resource && !resource->NameLocId.empty())
        name = LocalizationKeeper::Instance().Localize(resource->NameLocId);
    return LocalizationKeeper::Format("I'll trade you {0} {1}", {Count, name});
}
