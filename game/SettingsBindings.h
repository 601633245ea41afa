#pragma once

#include <vector>

#include "screens/settings/SettingsPorts.h"
#include "screens/statistics/StatisticsPopup.h"

namespace Bootstrap {
class BindingTable;
}
namespace Data {
class RemoteProgress;
}
namespace Services::Authentication {
class ISocialGameService;
}

namespace Game {

// The switches on the current profile (fetched each time: a new profile replaces the old).
class ProfileSettings final : public Settings::ISettingsProfile {
public:
    bool AudioActive() const override;
    void SetAudioActive(bool on) override;
    bool PushActive() const override;
    void SetPushActive(bool on) override;
};

// The statistics' two profile figures, from the current profile.
class ProfileStatistics final : public IStatisticsProfile {
public:
    float TotalKnowledgeSpent() const override;
    int32_t NumberOfTechnologiesPurchased() const override;
};

// The login over the backend client and the platform's social service, where one is bound.
class AccountSettings final : public Settings::ISettingsAccount {
public:
    void Construct(std::vector<Services::Authentication::ISocialGameService*> social,
                   std::vector<Data::RemoteProgress*> remoteProgress);
    std::string DeviceId() const override;
    bool SignedIn() const override;
    std::string RemoteProgressSaveDate() const override;
    void LogIn(Answered answered) override;
    void CheckRemoteProgress() override;
    void OpenAddress(const std::string& address) override;

private:
    Services::Authentication::ISocialGameService* social = nullptr;
    Data::RemoteProgress* remoteProgress = nullptr;
};

void ProvideSettingsBindings(Bootstrap::BindingTable& table);

}  // namespace Game
