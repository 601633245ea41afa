/*
 * Copies loot rows and binds their text field names to members for reflection.
 */
#include "economy/rewards/RewardItem.h"

std::unique_ptr<KeeperItem> RewardItem::Clone() const { return std::make_unique<RewardItem>(*this); }

// Each name is paired with its member by hand, so renaming a member leaves the described name
// unchanged.
void RewardItem::Describe(engine::reflect::TypeBuilder<RewardItem>& type) {
    type.Base<KeeperItem>()
        .Field("DebugDescription", &RewardItem::DebugDescription)
        .Field("Tag", &RewardItem::Tag)
        .Field("ResourceId", &RewardItem::ResourceId)
        .Field("IsMax", &RewardItem::IsMax)
        .Field("AmountFormula", &RewardItem::AmountFormula)
        .Field("Chance", &RewardItem::Chance)
        .Field("RuleId", &RewardItem::RuleId)
        .Field("LocalizationId", &RewardItem::LocalizationId);
}
