#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
template <typename E>
class EnumBuilder;
}  // namespace engine::reflect

// The kind of device a profile was made on. Saved by name; a name this build
// does not know reads as Unknown.
enum class DeviceType { Unknown, Handheld, Console, Desktop };
void DescribeEnum(engine::reflect::EnumBuilder<DeviceType>& e);
const char* DeviceTypeName(DeviceType type);
// Unknown for a missing or unknown name.
DeviceType DeviceTypeFromName(const std::string& name);

namespace Data {

// One store purchase or offer reward.
class IApPurchaseData {
public:
    float BundleCost = 0;
    float AdRevenue = 0;
    float OfferRevenue = 0;
    std::string ResourceType;
    std::string BuyTime;
    std::string BundleID;

    IApPurchaseData Clone() const { return *this; }
    bool operator==(const IApPurchaseData&) const = default;
    static void Describe(engine::reflect::TypeBuilder<IApPurchaseData>& type);
};

// A purchase that pays out daily over a period.
class TimeExtendedIApPurchaseData {
public:
    engine::DateTime StartDate;
    engine::DateTime LastAddDate;
    int32_t DaysOfWork = 0;
    int32_t DailyBonusAmmount = 0;
    std::string ResourceId;
    bool NeedToRemove = false;

    TimeExtendedIApPurchaseData Clone() const { return *this; }
    // Saved as ISO 8601 whatever date form the game sets for other JSON.
    std::string StartDateText() const;
    void SetStartDateText(std::string text);
    std::string LastAddDateText() const;
    void SetLastAddDateText(std::string text);
    bool operator==(const TimeExtendedIApPurchaseData&) const = default;
    static void Describe(engine::reflect::TypeBuilder<TimeExtendedIApPurchaseData>& type);
};

// A diamond movement, reported as an in-game purchase.
class PurchaseEventKeeper {
public:
    std::string PurchaseType;
    std::string TimeStamp;
    std::string PurchaseName;
    float Ammount = 0;

    PurchaseEventKeeper Clone() const { return *this; }
    bool operator==(const PurchaseEventKeeper&) const = default;
    static void Describe(engine::reflect::TypeBuilder<PurchaseEventKeeper>& type);
};

class LogData {
public:
    std::string LogType;
    std::string StackTrace;
    std::string Condition;
    std::string SubmitTime;

    LogData Clone() const { return *this; }
    bool operator==(const LogData&) const = default;
    static void Describe(engine::reflect::TypeBuilder<LogData>& type);
};

}  // namespace Data

namespace Services::CollectionPlayerData {

// The saved form of one heirloom. Effects holds one effect id per heirloom
// type, at the type's position (Prefix, Name, Suffix, Honorific).
class HeirloomData {
public:
    std::string Id;
    std::string Name;
    std::vector<std::string> Effects;
    float Level = 0;
    float TotalPower = 0;
    float TotalRarity = 0;
    float TotalValue = 0;
    float UpgradePrice = 0;
    std::string BonusID;
    bool Active = false;

    bool operator==(const HeirloomData&) const = default;
    static void Describe(engine::reflect::TypeBuilder<HeirloomData>& type);
};

}  // namespace Services::CollectionPlayerData
