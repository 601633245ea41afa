/*
 * Makes a catalogue row copyable through its base type and names its fields for reflection, which
 * the JSON reader and keeper queries use to reach them.
 */
#include "framework/keepers/Resource.h"

std::unique_ptr<KeeperItem> Resource::Clone() const { return std::make_unique<Resource>(*this); }

void Resource::Describe(engine::reflect::TypeBuilder<Resource>& type) {
    // Base brings in the members described by KeeperItem; a new field needs its own entry here
    // before data or queries can find it by name.
    type.Base<KeeperItem>()
        .Field("DebugDescription", &Resource::DebugDescription)
        .Field("Tag", &Resource::Tag)
        .Field("IconId", &Resource::IconId)
        .Field("NameLocId", &Resource::NameLocId)
        .Field("DescriptionLocId", &Resource::DescriptionLocId)
        .Field("IsRaw", &Resource::IsRaw)
        .Field("CountAtStart", &Resource::CountAtStart)
        .Field("MaxCountAtStart", &Resource::MaxCountAtStart)
        .Field("SortOrder", &Resource::SortOrder)
        .Field("IsEnableRuleId", &Resource::IsEnableRuleId)
        .Field("AddStorageBonus", &Resource::AddStorageBonus)
        .Field("TrackingID", &Resource::TrackingID)
        .Field("TrackingDescription", &Resource::TrackingDescription);
}
