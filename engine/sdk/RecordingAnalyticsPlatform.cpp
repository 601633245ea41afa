/*
 * Keeps the recorded calls in memory in the order they came, and CallsTo copies out those of one
 * SDK.
 */
#include "engine/sdk/RecordingAnalyticsPlatform.h"

#include "engine/core/Debug.h"

namespace engine::sdk {

void RecordingAnalyticsPlatform::Record(AnalyticsCall call) {
    if (logCalls) {
        Debug::Log("[AnalyticsPlatform] " + call.Sdk + " " + call.Kind + " " + call.Name + " (" +
                   std::to_string(call.Params.size()) + " parameters)");
    }
    // Moved only after the log line, which still reads the call's fields.
    calls.push_back(std::move(call));
}

std::vector<AnalyticsCall> RecordingAnalyticsPlatform::CallsTo(std::string_view sdk) const {
    std::vector<AnalyticsCall> out;
    for (const AnalyticsCall& call : calls)
        if (call.Sdk == sdk) out.push_back(call);
    return out;
}

}  // namespace engine::sdk
