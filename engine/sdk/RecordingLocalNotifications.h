/*
 * Records notification calls instead of showing anything. A channel must be registered before Send
 * keeps an entry for it, and kept entries stay in call order until they are all cancelled at once.
 * The counters tell how often calls were made, apart from what the containers hold now.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/sdk/ILocalNotifications.h"

namespace engine::sdk {

// The desktop's local notifications: what is scheduled, registered and
// cancelled, kept for inspection. A notification is "scheduled" until it is
// cancelled; nothing is shown.
class RecordingLocalNotifications final : public ILocalNotifications {
public:
    struct Scheduled {
        std::string ChannelId;
        std::string Title;
        std::string Text;
        int64_t FireAtUtcMs = 0;
        // Compares all four fields, so recorded entries can be checked against expected ones with
        // ==.
        bool operator==(const Scheduled&) const = default;
    };

    void DeleteChannel(const std::string& channelId) override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void Send(const std::string& channelId, const std::string& title, const std::string& text,
              int64_t fireAtUtcMs) override;
    // Only counts the call; pending entries stay.
    void CancelAllDisplayed() override { ++displayedCancels; }
    void CancelAllScheduled() override;

    // Refers to the live list, so later calls change what the caller sees.
    const std::vector<Scheduled>& Pending() const { return pending; }
    const std::map<std::string, NotificationChannel>& Channels() const { return channels; }
    int ChannelRegistrations() const { return registrations; }
    int DisplayedCancels() const { return displayedCancels; }
    int ScheduledCancels() const { return scheduledCancels; }

private:
    std::vector<Scheduled> pending;
    std::map<std::string, NotificationChannel> channels;
    int registrations = 0;
    int displayedCancels = 0;
    int scheduledCancels = 0;
};

}  // namespace engine::sdk
