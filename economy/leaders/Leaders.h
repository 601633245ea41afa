#pragma once

#include <string>
#include <string_view>

class Modification;

// Where a respec is recorded beyond the inventory: the profile's respec
// spending and its purchase event. Bound by the game; may be null.
class IRespecReports {
public:
    virtual ~IRespecReports() = default;
    virtual void RecordRespec(float diamonds) = 0;
};

// Leaders are "Leader" rows bought with titles; each owned leader is the
// "LeaderGetted" item "!" + id. A respec gives every title back for diamonds.
class Leaders {
public:
    static constexpr std::string_view Khrysos = "!khrysos";
    static constexpr std::string_view titlesRes = "titles";
    static constexpr std::string_view reespecRes = "reespeccost";
    // The effect row the respec popup shows as its price.
    static constexpr std::string_view respecEffect = "respec_get";

    // The leaders list shows the "Leader" rows whose activation rules pass.
    static bool NeedProcessThisObject(Modification& row);

    // The item exists and counts at least 1.
    static bool HasLeader(const std::string& id);

    // floor(5 x 1.7^(respecs + 1)) in single precision: 8, 14, 24, 41, 70, ...
    static int GetDiamondsCost();

    // Pays the price, turns every owned leader back into titles and takes
    // back what those leaders gave (their maximum and count bonuses, times
    // the number owned), then counts the respec. Nothing changes when the
    // diamonds do not cover the price.
    static bool DoRespec(IRespecReports* reports);
};
