/*
 * Defines the interface for scheduling local notifications and managing their channels. Send
 * refers to a channel only by its id text, and notifications already displayed are cancelled
 * separately from those still scheduled.
 */
#pragma once

#include <cstdint>
#include <string>

namespace engine::sdk {

enum class NotificationImportance { Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    NotificationImportance Importance = NotificationImportance::Default;
    // Compares every field, so channels with the same Id but a different Description or Importance
    // are unequal.
    bool operator==(const NotificationChannel&) const = default;
};

// The platform's local notifications, with channels.
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    virtual void DeleteChannel(const std::string& channelId) = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // fireAtUtcMs: when it is due, Unix milliseconds.
    virtual void Send(const std::string& channelId, const std::string& title, const std::string& text,
                      int64_t fireAtUtcMs) = 0;
    virtual void CancelAllDisplayed() = 0;
    virtual void CancelAllScheduled() = 0;
};

}  // namespace engine::sdk
