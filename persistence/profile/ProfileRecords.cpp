/*
 * Defines how the records nested in a saved profile turn into JSON and back. Each Describe pairs a
 * saved member name with a class member, and the serializer uses that table for both directions.
 * Dates of daily purchases pass through text accessors instead, and device kinds are converted to
 * and from names. The quoted names are the stored format, so a C++ member may be renamed but its
 * quoted name may not.
 */
#include "persistence/profile/ProfileRecords.h"

#include "engine/core/Debug.h"
#include "engine/json/JsonSerializer.h"
#include "engine/reflect/TypeInfo.h"

void DescribeEnum(engine::reflect::EnumBuilder<DeviceType>& e) {
    e.Value("Unknown", DeviceType::Unknown)
        .Value("Handheld", DeviceType::Handheld)
        .Value("Console", DeviceType::Console)
        .Value("Desktop", DeviceType::Desktop)
        .WriteAsName();
}

// The names must match those in DescribeEnum and DeviceTypeFromName, or a saved kind would read
// back as Unknown. The switch has no default, so a value outside the enum also ends at the final
// return.
const char* DeviceTypeName(DeviceType type) {
    switch (type) {
        case DeviceType::Handheld: return "Handheld";
        case DeviceType::Console: return "Console";
        case DeviceType::Desktop: return "Desktop";
        case DeviceType::Unknown: break;
    }
    return "Unknown";
}

// The match is exact, so "desktop" gives Unknown.
DeviceType DeviceTypeFromName(const std::string& name) {
    if (name == "Handheld") return DeviceType::Handheld;
    if (name == "Console") return DeviceType::Console;
    if (name == "Desktop") return DeviceType::Desktop;
    return DeviceType::Unknown;
}

namespace Data {

// Serves both the purchase list and LastIApPurchase, so a change here alters both. BuyTime is
// plain text and is stored without any date check.
void IApPurchaseData::Describe(engine::reflect::TypeBuilder<IApPurchaseData>& type) {
    type.Field("BundleCost", &IApPurchaseData::BundleCost)
        .Field("AdRevenue", &IApPurchaseData::AdRevenue)
        .Field("OfferRevenue", &IApPurchaseData::OfferRevenue)
        .Field("ResourceType", &IApPurchaseData::ResourceType)
        .Field("BuyTime", &IApPurchaseData::BuyTime)
        .Field("BundleID", &IApPurchaseData::BundleID);
}

namespace {
// Turns a bad date into a default DateTime rather than an error, so one damaged date does not cost
// the player the rest of the profile. The member name is there only for the warning.
engine::DateTime ParseIsoOrZero(const std::string& text, const char* member) {
    if (auto parsed = engine::json::JsonSerializer::ParseIso8601(text)) return *parsed;
    engine::Debug::LogWarning(std::string("TimeExtendedIApPurchaseData: ") + member + " is not a date; read as none");
    return {};
}
}  // namespace

std::string TimeExtendedIApPurchaseData::StartDateText() const {
    return engine::json::JsonSerializer::FormatIso8601(StartDate);
}
// Text that cannot be parsed still overwrites the date held before, with the default one.
void TimeExtendedIApPurchaseData::SetStartDateText(std::string text) { StartDate = ParseIsoOrZero(text, "StartDate"); }
std::string TimeExtendedIApPurchaseData::LastAddDateText() const {
    return engine::json::JsonSerializer::FormatIso8601(LastAddDate);
}
void TimeExtendedIApPurchaseData::SetLastAddDateText(std::string text) {
    LastAddDate = ParseIsoOrZero(text, "LastAddDate");
}

void TimeExtendedIApPurchaseData::Describe(engine::reflect::TypeBuilder<TimeExtendedIApPurchaseData>& type) {
    using T = TimeExtendedIApPurchaseData;
    // The two dates are properties so that reading and writing go through the ISO 8601 accessors;
    // as plain fields they would follow the date form set for other JSON.
    type.Property("StartDate", &T::StartDateText, &T::SetStartDateText)
        .Property("LastAddDate", &T::LastAddDateText, &T::SetLastAddDateText)
        .Field("DaysOfWork", &TimeExtendedIApPurchaseData::DaysOfWork)
        .Field("DailyBonusAmmount", &TimeExtendedIApPurchaseData::DailyBonusAmmount)
        .Field("ResourceId", &TimeExtendedIApPurchaseData::ResourceId)
        .Field("NeedToRemove", &TimeExtendedIApPurchaseData::NeedToRemove);
}

// "Ammount" is spelled this way in stored profiles, so correcting it would lose the value on load.
void PurchaseEventKeeper::Describe(engine::reflect::TypeBuilder<PurchaseEventKeeper>& type) {
    type.Field("PurchaseType", &PurchaseEventKeeper::PurchaseType)
        .Field("TimeStamp", &PurchaseEventKeeper::TimeStamp)
        .Field("PurchaseName", &PurchaseEventKeeper::PurchaseName)
        .Field("Ammount", &PurchaseEventKeeper::Ammount);
}

void LogData::Describe(engine::reflect::TypeBuilder<LogData>& type) {
    type.Field("LogType", &LogData::LogType)
        .Field("StackTrace", &LogData::StackTrace)
        .Field("Condition", &LogData::Condition)
        .Field("SubmitTime", &LogData::SubmitTime);
}

}  // namespace Data

namespace Services::CollectionPlayerData {

// Effects is matched by position, so its order must survive saving. The numbers are floats, and a
// NaN in one of them makes the whole profile save fail.
void HeirloomData::Describe(engine::reflect::TypeBuilder<HeirloomData>& type) {
    type.Field("Id", &HeirloomData::Id)
        .Field("Name", &HeirloomData::Name)
        .Field("Effects", &HeirloomData::Effects)
        .Field("Level", &HeirloomData::Level)
        .Field("TotalPower", &HeirloomData::TotalPower)
        .Field("TotalRarity", &HeirloomData::TotalRarity)
        .Field("TotalValue", &HeirloomData::TotalValue)
        .Field("UpgradePrice", &HeirloomData::UpgradePrice)
        .Field("BonusID", &HeirloomData::BonusID)
        .Field("Active", &HeirloomData::Active);
}

}  // namespace Services::CollectionPlayerData
