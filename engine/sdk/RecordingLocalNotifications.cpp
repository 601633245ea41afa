/*
 * Records notification calls in memory: registering a channel lets Send queue entries for it, and
 * cancelling empties the queue and counts the call.
 */
#include "engine/sdk/RecordingLocalNotifications.h"

namespace engine::sdk {

// Entries already pending for the channel stay queued.
void RecordingLocalNotifications::DeleteChannel(const std::string& channelId) { channels.erase(channelId); }

void RecordingLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    // Registering an Id again replaces its entry but still adds to the count.
    channels[channel.Id] = channel;
    ++registrations;
}

void RecordingLocalNotifications::Send(const std::string& channelId, const std::string& title,
                                       const std::string& text, int64_t fireAtUtcMs) {
    // A platform drops notifications on a channel that does not exist.
    if (!channels.contains(channelId)) return;
    pending.push_back({channelId, title, text, fireAtUtcMs});
}

void RecordingLocalNotifications::CancelAllScheduled() {
    pending.clear();
    ++scheduledCancels;
}

}  // namespace engine::sdk
