#pragma once

#include <cstdint>

#include "engine/core/DateTime.h"
#include "framework/config/LocalPushNotificationSettingsRegistry.h"

namespace Data {
class GeneralSettings;
}

namespace Services::PushNotifications::Handlers {

// The delay of repeat repeatedTimes (from 0) of a settings row, or -1: this
// repeat and every later one are not scheduled.
class IPushNotificationDataHandler {
public:
    virtual ~IPushNotificationDataHandler() = default;
    virtual int GetDelaySeconds(const ::Data::LocalPushNotificationSettings& settings, int repeatedTimes) = 0;
};

class AbstractPushNotificationDataHandler : public IPushNotificationDataHandler {
public:
    void Construct(::Data::GeneralSettings& generalSettings) { this->generalSettings = &generalSettings; }

    int GetDelaySeconds(const ::Data::LocalPushNotificationSettings& settings, int repeatedTimes) override;
    // The natural moment of this kind, in seconds from now.
    virtual int64_t GetDelay() = 0;

    int AddOffsetToDelay(int64_t delay) const;
    // Moves a delay into the allowed hours of the day (not used by the scheduling).
    int ModifyDelayByRange(int delay) const;
    engine::DateTime GetMorningDateTime(engine::DateTime scheduledDateTime, int daysPass) const;

    const ::Data::LocalPushNotificationSettings& Settings() const { return settings; }

protected:
    ::Data::GeneralSettings* generalSettings = nullptr;

private:
    ::Data::LocalPushNotificationSettings settings;
};

// How long until every raw resource is full at the current production.
class IRawResourcesFullTime {
public:
    virtual ~IRawResourcesFullTime() = default;
    // 0 before the first production step.
    virtual int64_t SecondsToFullRawResources() = 0;
};

class SendAllResourcesFullDataHandler final : public AbstractPushNotificationDataHandler {
public:
    explicit SendAllResourcesFullDataHandler(IRawResourcesFullTime& production) : production(production) {}
    int64_t GetDelay() override { return production.SecondsToFullRawResources(); }

private:
    IRawResourcesFullTime& production;
};

class SendReturnToGameDataHandler final : public AbstractPushNotificationDataHandler {
public:
    int64_t GetDelay() override { return 1; }
};
class SendReturnToGameDataHandler2 final : public AbstractPushNotificationDataHandler {
public:
    int64_t GetDelay() override { return 1; }
};
class SendReturnToGameDataHandler3 final : public AbstractPushNotificationDataHandler {
public:
    int64_t GetDelay() override { return 1; }
};

}  // namespace Services::PushNotifications::Handlers
