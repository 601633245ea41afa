#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine::sdk {

// One call the game made into an outside analytics service.
struct AnalyticsCall {
    std::string Sdk;   // "Flurry", "Tenjin", ...
    std::string Kind;  // "event", "payment", "transaction", "revenue", "purchase", "activate", "start", "user"
    std::string Name;  // the event name, product id or key the call names
    std::vector<std::pair<std::string, std::string>> Params;

    bool operator==(const AnalyticsCall&) const = default;
};

// The outside analytics services as the game's sinks drive them. On a phone
// each SDK is its own library; here one platform takes every call.
class IAnalyticsPlatform {
public:
    virtual ~IAnalyticsPlatform() = default;
    virtual void Record(AnalyticsCall call) = 0;
};

}  // namespace engine::sdk
