#pragma once

#include <string_view>
#include <vector>

#include "engine/sdk/IAnalyticsPlatform.h"

namespace engine::sdk {

// The desktop's analytics services: what each SDK was sent, in order, kept
// for inspection. With logging on, each call is one log line naming the SDK,
// the kind and the name; parameter values are never logged.
class RecordingAnalyticsPlatform final : public IAnalyticsPlatform {
public:
    void Record(AnalyticsCall call) override;

    const std::vector<AnalyticsCall>& Calls() const { return calls; }
    std::vector<AnalyticsCall> CallsTo(std::string_view sdk) const;
    void Clear() { calls.clear(); }
    void SetLogCalls(bool on) { logCalls = on; }

private:
    std::vector<AnalyticsCall> calls;
    bool logCalls = false;
};

}  // namespace engine::sdk
