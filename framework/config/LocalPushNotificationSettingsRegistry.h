/*
 * Holds the rows that describe local notifications and the registry that lists them. A row has no
 * id of its own: GetId derives it from Type through ToString, so the lookups inherited from
 * RegistryListBase work on the type's name. The registry also takes in game data through the
 * IGameDataSettings interface.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "framework/config/IGameDataSettings.h"
#include "framework/config/IRegistryData.h"
#include "framework/config/RegistryListBase.h"

namespace Data {

enum class PushNotificationType : int32_t { AllResourcesFull = 0, ReturnToGame = 1, ReturnToGame2 = 2, ReturnToGame3 = 3 };
void DescribeEnum(engine::reflect::EnumBuilder<PushNotificationType>& e);
// The result doubles as a row id, so each type needs a distinct name; changing one changes what
// GetById matches.
std::string ToString(PushNotificationType type);

// One kind of call-back notification; its id (the type's name) is also the
// notification channel.
class LocalPushNotificationSettings : public Config::IRegistryData {
public:
    PushNotificationType Type = PushNotificationType::AllResourcesFull;
    int32_t DelayBefore = 0;
    int32_t DelayAfter = 0;
    int32_t Interval = 0;
    int32_t RepeatTimes = 0;
    int32_t Priority = 0;
    std::string TitleLocId;
    std::string BodyLocId;
    // Two rows with the same Type share an id: GetById then finds only the first, and ToDictionary
    // logs an error and returns nothing.
    std::string GetId() const override { return ToString(Type); }
    static void Describe(engine::reflect::TypeBuilder<LocalPushNotificationSettings>& type);
};

}  // namespace Data

namespace Config {

class LocalPushNotificationSettingsRegistry : public RegistryListBase<Data::LocalPushNotificationSettings>,
                                              public IGameDataSettings {
public:
    void UpdateData(const Data::GameData& gameData) override;
    static void Describe(engine::reflect::TypeBuilder<LocalPushNotificationSettingsRegistry>& type);
};

}  // namespace Config
