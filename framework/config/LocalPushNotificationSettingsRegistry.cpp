/*
 * Describes the local notification rows, turns their type into text and refreshes their registry
 * from server records. UpdateData treats two kinds of empty input differently: a record without
 * the list clears the registry, while a list with no usable row leaves the current rows alone.
 * Otherwise the rows that have an id replace the old list as a whole.
 */
#include "framework/config/LocalPushNotificationSettingsRegistry.h"

#include "engine/core/Debug.h"
#include "framework/config/GameData.h"

namespace Data {

void DescribeEnum(engine::reflect::EnumBuilder<PushNotificationType>& e) {
    e.Value("AllResourcesFull", PushNotificationType::AllResourcesFull)
        .Value("ReturnToGame", PushNotificationType::ReturnToGame)
        .Value("ReturnToGame2", PushNotificationType::ReturnToGame2)
        .Value("ReturnToGame3", PushNotificationType::ReturnToGame3);
}

// Has no default case, so a compiler can warn when a new enumerator is not handled here. A value
// matching no enumerator falls through to its number, for example "42".
std::string ToString(PushNotificationType type) {
    switch (type) {
        case PushNotificationType::AllResourcesFull: return "AllResourcesFull";
        case PushNotificationType::ReturnToGame: return "ReturnToGame";
        case PushNotificationType::ReturnToGame2: return "ReturnToGame2";
        case PushNotificationType::ReturnToGame3: return "ReturnToGame3";
    }
    return std::to_string(static_cast<int32_t>(type));
}

void LocalPushNotificationSettings::Describe(engine::reflect::TypeBuilder<LocalPushNotificationSettings>& type) {
    type.Field("Type", &LocalPushNotificationSettings::Type)
        .Field("DelayBefore", &LocalPushNotificationSettings::DelayBefore)
        .Field("DelayAfter", &LocalPushNotificationSettings::DelayAfter)
        .Field("Interval", &LocalPushNotificationSettings::Interval)
        .Field("RepeatTimes", &LocalPushNotificationSettings::RepeatTimes)
        .Field("Priority", &LocalPushNotificationSettings::Priority)
        .Field("TitleLocId", &LocalPushNotificationSettings::TitleLocId)
        .Field("BodyLocId", &LocalPushNotificationSettings::BodyLocId);
}

}  // namespace Data

namespace Config {

void LocalPushNotificationSettingsRegistry::UpdateData(const Data::GameData& gameData) {
    if (!gameData.LocalNotifications) {
        engine::Debug::LogWarning("Source data is empty for LocalNotifications");
        // No list in the record means no notifications, unlike in HeirloomEffectSettingsRegistry,
        // which keeps its rows in that case.
        RegistryItems.clear();
        return;
    }
    std::vector<Data::LocalPushNotificationSettings> kept;
    for (const Data::LocalPushNotificationSettings& row : *gameData.LocalNotifications)
        if (!row.GetId().empty()) kept.push_back(row);
    // Also reached when the server sent an empty list, so sending one does not clear the registry.
    if (kept.empty()) {
        engine::Debug::LogWarning("All data empty for LocalNotifications");
        return;
    }
    RegistryItems = std::move(kept);
}

void LocalPushNotificationSettingsRegistry::Describe(
    engine::reflect::TypeBuilder<LocalPushNotificationSettingsRegistry>& type) {
    type.Field("RegistryItems", &LocalPushNotificationSettingsRegistry::RegistryItems);
}

}  // namespace Config
