#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/analytics/ProgressEventSender.h"
#include "economy/chests/ChestRepository.h"
#include "engine/di/SignalBus.h"
#include "framework/config/AppLovinSettingsRegistry.h"
#include "framework/time/BaseGameTickRule.h"
#include "framework/time/IGameRule.h"

class Modification;
namespace Services {
class CheckInternetConnectionService;
}
namespace Session {
class IPopupsController;
class ISessionEvents;
}  // namespace Session

// The rewarded-ad service as the chests ask it: answered once, true when the ad was watched.
class IChestRewardedAds {
public:
    virtual ~IChestRewardedAds() = default;
    virtual void ShowRewardedAds(Config::AdvertismentType type, std::function<void(bool)> callback) = 0;
};

// What the reward popup is given: the rewards, and the chest they came from.
struct ChestRewardData {
    std::vector<std::shared_ptr<Modification>> RewardItems;
    ChestTypes SourceType = ChestTypes::regular;
};

// The reward popup's side: it shows the rewards and applies them on accept.
class IChestRewardPopup {
public:
    virtual ~IChestRewardPopup() = default;
    virtual void SetRewardData(const ChestRewardData& data) = 0;
};

// Shows each chest after a random delay while the player is online and has
// the military tab, hides it when its life runs out, and re-arms it.
class ChestUpdateGameRule final : public BaseGameTickRule {
public:
    void Construct(engine::di::SignalBus& signalBus, ChestRepository& chestRepository,
                   Services::CheckInternetConnectionService& checkInternetConnectionService);
    void Initialize() override;
    void Dispose() { subscriptions.clear(); }

    void TimersUpdate(ChestTypes type);
    void ActivateChest(ChestTypes type);
    void Deactivate(ChestTypes type);

protected:
    void GameTick() override;

private:
    bool AppearingRule() const;
    void UpdateAppearingTimers(float dt);
    void UpdateLifeTimers(float dt);

    ChestRepository* _chestRepository = nullptr;
    Services::CheckInternetConnectionService* _checkInternetConnectionService = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    const std::vector<ChestTypes> _chestTypes{ChestTypes::regular, ChestTypes::silver, ChestTypes::gold};
    std::vector<engine::di::ScopedSignalSubscription> subscriptions;
};

// Opens a chest: after a watched ad, or at once when bought with diamonds;
// draws its rewards among the groups that hold something usable.
class OpenChestGameRule final : public IGameRule {
public:
    // What the shop takes for the gold chest, given back when it holds nothing.
    static constexpr float GoldChestDiamondPrice = 30;

    void Construct(Config::ChestSettingsRegistry& chestSettings, engine::di::SignalBus& signalBus,
                   IChestRewardedAds& ads, Session::IPopupsController& popups, Session::ISessionEvents& events);
    void Initialize();
    void Dispose() { subscriptions.clear(); }

    // The rewards of one opening; empty (logged) when no group holds a usable reward.
    std::vector<std::shared_ptr<Modification>> DrawRewards(ChestTypes type);
    // Draws and shows them; false when there was nothing to give or no popup to give it.
    bool GenerateAwards(ChestTypes type);

private:
    Config::ChestSettingsRegistry* _chestSettings = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    IChestRewardedAds* ads = nullptr;
    Session::IPopupsController* popups = nullptr;
    ProgressEventSender progressEvents;
    std::vector<engine::di::ScopedSignalSubscription> subscriptions;
    std::shared_ptr<OpenChestGameRule*> self = std::make_shared<OpenChestGameRule*>(this);
};
