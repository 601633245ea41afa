#pragma once

#include <memory>
#include <string>

#include "framework/keepers/KeeperItem.h"

// The catalogue row of everything that can be counted: raw and crafted
// resources, currencies and the "!" ids of owned things, flags and counters.
class Resource final : public KeeperItem {
public:
    // A note; also the sprite group when the resource's icon is looked up.
    std::string DebugDescription;
    // Grouping tag: "Crafted", "HeirloomResource", "HeirloomSlot", ...
    std::string Tag;
    std::string IconId;
    std::string NameLocId;
    std::string DescriptionLocId;
    // Shown on the raw page of the resource panel rather than the crafted one.
    bool IsRaw = false;
    // Given at a new game and at a legacy reset.
    float CountAtStart = 0;
    float MaxCountAtStart = 0;
    float SortOrder = 0;
    // Rule group that must pass for the resource to be listed.
    std::string IsEnableRuleId;
    bool AddStorageBonus = false;
    std::string TrackingID;
    std::string TrackingDescription;

    // A member-wise copy.
    std::unique_ptr<KeeperItem> Clone() const override;

    static void Describe(engine::reflect::TypeBuilder<Resource>& type);
};
