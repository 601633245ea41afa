#pragma once

// Small described types shaped like the game's rows and profile, shared by the
// reflection and JSON tests.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/reflect/GuidConverter.h"
#include "engine/reflect/TypeInfo.h"

namespace jsontest {

using engine::reflect::EnumBuilder;
using engine::reflect::TypeBuilder;

enum class Mode { If = 0, IfNot = 1, Greater = 2 };
void DescribeEnum(EnumBuilder<Mode>& e);

enum class Device { Unknown, Handheld, Desktop };
void DescribeEnum(EnumBuilder<Device>& e);

// Stands in for the game's tamper-resistant float: a value that reads and
// writes as a plain number.
struct SafeNumber {
    float Stored = 0;
    friend bool operator==(const SafeNumber&, const SafeNumber&) = default;
};

class KeeperRow {
public:
    virtual ~KeeperRow() = default;
    std::string Id;
    static void Describe(TypeBuilder<KeeperRow>& type);
};

class Resource : public KeeperRow {
public:
    std::string Tag = "Raw";
    bool IsRaw = true;
    float CountAtStart = 5;
    int32_t SortOrder = 7;
    Mode Condition = Mode::Greater;
    std::optional<std::string> Note = "constructor";
    static void Describe(TypeBuilder<Resource>& type);
};

class InventoryRow : public KeeperRow {
public:
    SafeNumber Count;
    SafeNumber MaxCount{100};
    engine::DateTime BoostEnd;
    bool GetActive() const { return active; }
    void SetActive(bool value) { active = value; }
    static void Describe(TypeBuilder<InventoryRow>& type);

private:
    bool active = true;
};

struct Purchase {
    float BundleCost = 0;
    std::string BundleID;
    uint8_t Quantity = 0;
    friend bool operator==(const Purchase&, const Purchase&) = default;
    static void Describe(TypeBuilder<Purchase>& type);
};

// Not copyable (it owns rows), like a keeper table.
struct Profile {
    uint64_t Version = 0;
    bool AudioActive = false;
    std::string CurrentLanguage;
    int32_t TechsToLeaderboard = 0;
    int64_t ShutdownTimeStamp = 0;
    double Ratio = 0;
    Device DeviceType = Device::Unknown;
    Mode Condition = Mode::If;
    engine::DateTime Created;
    std::vector<std::string> CompletedQuests;
    std::optional<Purchase> LastPurchase;
    std::vector<Purchase> Purchases;
    std::map<std::string, int32_t> BoughtBuildings;
    std::vector<std::pair<std::string, std::string>> Slots;  // keeps text order
    std::unique_ptr<KeeperRow> Featured;
    std::vector<std::unique_ptr<KeeperRow>> Rows;
    std::shared_ptr<Purchase> Shared;
    engine::Guid SessionId;
    static void Describe(TypeBuilder<Profile>& type);
};

}  // namespace jsontest

template <>
struct engine::reflect::ValueConverter<jsontest::SafeNumber> {
    static Value ToValue(const jsontest::SafeNumber& v) { return v.Stored; }
    // Like the game's converter: null and unreadable text give 0.
    static bool FromValue(const Value& in, jsontest::SafeNumber& out, std::string& error);
};
