/*
 * Describes the test types to the reflection layer, which is how the serializer learns their
 * member names, order and enum names. The order of the calls is the order in the written text, and
 * the tests compare exact strings, so moving a line changes their results. The registrations near
 * the end let a KeeperRow pointer be read back as one of its derived classes.
 */
#include "tests/engine/json/JsonTestTypes.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/Fields.h"

namespace jsontest {

// Without WriteAsName this enum is written as its number; the names still work when reading.
void DescribeEnum(EnumBuilder<Mode>& e) {
    e.Value("If", Mode::If).Value("IfNot", Mode::IfNot).Value("Greater", Mode::Greater);
}

// WriteAsName makes the output "Desktop" where Mode would give 2.
void DescribeEnum(EnumBuilder<Device>& e) {
    e.Value("Unknown", Device::Unknown).Value("Handheld", Device::Handheld).Value("Desktop", Device::Desktop).WriteAsName();
}

void KeeperRow::Describe(TypeBuilder<KeeperRow>& type) { type.Field("Id", &KeeperRow::Id); }

void Resource::Describe(TypeBuilder<Resource>& type) {
    type.Base<KeeperRow>()
        .Field("Tag", &Resource::Tag)
        .Field("IsRaw", &Resource::IsRaw)
        .Field("CountAtStart", &Resource::CountAtStart)
        .Field("SortOrder", &Resource::SortOrder)
        .Field("Condition", &Resource::Condition)
        .Field("Note", &Resource::Note);
}

// The flag behind Active is private, so it goes through its getter and setter instead of a member
// pointer.
void InventoryRow::Describe(TypeBuilder<InventoryRow>& type) {
    type.Base<KeeperRow>()
        .Field("Count", &InventoryRow::Count)
        .Field("MaxCount", &InventoryRow::MaxCount)
        .Property("Active", &InventoryRow::GetActive, &InventoryRow::SetActive)
        .Field("BoostEnd", &InventoryRow::BoostEnd);
}

void Purchase::Describe(TypeBuilder<Purchase>& type) {
    type.Field("BundleCost", &Purchase::BundleCost)
        .Field("BundleID", &Purchase::BundleID)
        .Field("Quantity", &Purchase::Quantity);
}

void Profile::Describe(TypeBuilder<Profile>& type) {
    type.Field("Version", &Profile::Version)
        .Field("AudioActive", &Profile::AudioActive)
        .Field("CurrentLanguage", &Profile::CurrentLanguage)
        .Field("TechsToLeaderboard", &Profile::TechsToLeaderboard)
        .Field("ShutdownTimeStamp", &Profile::ShutdownTimeStamp)
        .Field("Ratio", &Profile::Ratio)
        .Field("DeviceType", &Profile::DeviceType)
        .Field("Condition", &Profile::Condition)
        .Field("Created", &Profile::Created)
        .Field("CompletedQuests", &Profile::CompletedQuests)
        .Field("LastPurchase", &Profile::LastPurchase)
        .Field("Purchases", &Profile::Purchases)
        .Field("BoughtBuildings", &Profile::BoughtBuildings)
        .Field("Slots", &Profile::Slots)
        .Field("Featured", &Profile::Featured)
        .Field("Rows", &Profile::Rows)
        .Field("Shared", &Profile::Shared)
        .Field("SessionId", &Profile::SessionId);
}

// The class names given here are the ones that "$type" carries in the text; a name not registered
// for KeeperRow makes the read fail.
REFLECT_REGISTER_CLASS(KeeperRow, Resource);
REFLECT_REGISTER_CLASS(KeeperRow, InventoryRow);

}  // namespace jsontest

bool engine::reflect::ValueConverter<jsontest::SafeNumber>::FromValue(const Value& in, jsontest::SafeNumber& out,
                                                                      std::string&) {
    auto number = ToDouble(in);
    out.Stored = number && !std::holds_alternative<bool>(in) ? static_cast<float>(*number) : 0.0f;
    return true;
}
