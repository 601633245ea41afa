#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/chests/ChestRules.h"
#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/heirlooms/HeirloomScreens.h"
#include "ui/animations/UiAnimations.h"
#include "ui/navigation/NavigationButtonView.h"
#include "ui/popups/BasePopup.h"
#include "ui/widgets/AbstractButtonCommand.h"
#include "ui/widgets/BaseNewIcon.h"

namespace engine {
class Sequence;
class Sprite;
class Template;
}  // namespace engine
namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class HeirloomRepository;
class HeirloomRewardFactory;
class Modification;

namespace Chests {
// The chest kind's name as the analytics texts use it: regular, silver or gold.
std::string TypeName(ChestTypes type);
// A progress event, not sent at once.
void SendProgressEvent(engine::di::SignalBus* bus, const std::string& text);
}  // namespace Chests

// A chest on the home screen: shown, pulsing, while its model is available, with its life's countdown.
class ChestPresenter : public engine::Component {
public:
    engine::Handle<engine::Image> _timerPanel;
    engine::Handle<engine::Image> _chestIcon;
    engine::Handle<engine::Image> _splashEffectPanel;
    engine::Handle<engine::Text> _timerText;
    engine::Handle<engine::Button> _button;
    ChestTypes _chestType = ChestTypes::regular;
    engine::Handle<engine::GameObject> _content;

    void Construct(engine::di::SignalBus& signalBus, std::vector<ChestRepository*> repositories);
    void Activate();
    void Deactivate();
    void SetTimer(float seconds);
    void SendOpenRewardChestEvent(ChestTypes chestType);
    bool IsShown() const;

    static void Describe(engine::reflect::TypeBuilder<ChestPresenter>& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Clicked();

    engine::di::SignalBus* bus = nullptr;
    ChestRepository* repository = nullptr;
    engine::Handle<engine::Sequence> _sequence;
    engine::CompositeDisposable subscriptions;
};

// The mark on a navigation button while a chest waits on the home screen.
class ChestNotificationController : public engine::Component {
public:
    engine::Handle<NavigationButtonView> _navigationButton;
    engine::Handle<NewIconWithParticles> _newIcon;

    void Construct(engine::di::SignalBus& signalBus);
    void UpdateNotificationState(bool state);
    bool NotificationShown() const { return _notificationShown; }

    static void Describe(engine::reflect::TypeBuilder<ChestNotificationController>& type);

private:
    bool _notificationShown = false;
    engine::di::ScopedSignalSubscription subscription;
};

// What a chest offers before it is opened: open (after an ad) or close.
class ChestSelectionPopup : public BasePopup {
public:
    engine::Handle<engine::Image> _icon;
    engine::Handle<engine::Text> _title;
    engine::Handle<engine::Text> _description;
    engine::Handle<engine::Button> _openChestButton;
    engine::Handle<engine::Button> _closePopupButton;

    void Construct(engine::di::SignalBus& signalBus) { bus = &signalBus; }
    virtual ChestTypes ChestType() const = 0;
    // The analytics text of a close without opening.
    virtual std::string ClosedEventText() const = 0;

    static void Describe(engine::reflect::TypeBuilder<ChestSelectionPopup>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::CompositeDisposable buttons;
    engine::di::SignalBus* bus = nullptr;
};

class RegularChestSelectionPopup : public ChestSelectionPopup {
public:
    ChestTypes ChestType() const override { return ChestTypes::regular; }
    std::string ClosedEventText() const override { return "regular_chest_closed"; }
    static void Describe(engine::reflect::TypeBuilder<RegularChestSelectionPopup>& type);
};

class SilverChestSelectionPopup : public ChestSelectionPopup {
public:
    ChestTypes ChestType() const override { return ChestTypes::silver; }
    std::string ClosedEventText() const override { return "silver_chest_closed"; }
    static void Describe(engine::reflect::TypeBuilder<SilverChestSelectionPopup>& type);
};

class GoldChestSelectionPopup : public ChestSelectionPopup {
public:
    ChestTypes ChestType() const override { return ChestTypes::gold; }
    std::string ClosedEventText() const override { return "golden_chest_closed"; }
    static void Describe(engine::reflect::TypeBuilder<GoldChestSelectionPopup>& type);
};

// The open buttons' commands: each asks for its chest to be opened after an ad.
class OpenChestButtonCommand : public AbstractButtonCommand {
public:
    void Construct(engine::di::SignalBus& signalBus) { bus = &signalBus; }
    void Activate() override;
    virtual ChestTypes ChestType() const = 0;

private:
    engine::di::SignalBus* bus = nullptr;
};

class OpenRegularButtonCommand : public OpenChestButtonCommand {
public:
    ChestTypes ChestType() const override { return ChestTypes::regular; }
    static void Describe(engine::reflect::TypeBuilder<OpenRegularButtonCommand>& type);
};

class OpenSilverButtonCommand : public OpenChestButtonCommand {
public:
    ChestTypes ChestType() const override { return ChestTypes::silver; }
    static void Describe(engine::reflect::TypeBuilder<OpenSilverButtonCommand>& type);
};

class OpenGoldButtonCommand : public OpenChestButtonCommand {
public:
    ChestTypes ChestType() const override { return ChestTypes::gold; }
    static void Describe(engine::reflect::TypeBuilder<OpenGoldButtonCommand>& type);
};

class GenerateHeirloomButtonCommand : public AbstractButtonCommand {
public:
    void Construct(engine::di::SignalBus& signalBus) { bus = &signalBus; }
    void Activate() override;
    static void Describe(engine::reflect::TypeBuilder<GenerateHeirloomButtonCommand>& type);

private:
    engine::di::SignalBus* bus = nullptr;
};

// The gold chest bought at once for diamonds (the shop's entry).
class GoldChestPanelPresenter : public engine::Component {
public:
    engine::Handle<engine::Button> _button;
    std::shared_ptr<engine::Sprite> _enableBuyImage;
    std::shared_ptr<engine::Sprite> _disableBuyImage;
    int _goldChestPrice = 30;

    void Construct(engine::di::SignalBus& signalBus) { bus = &signalBus; }
    void CheckButtonAvailability();
    // Pays and opens; false, paying nothing, when the diamonds do not cover the price.
    bool BuyChest();

    static void Describe(engine::reflect::TypeBuilder<GoldChestPanelPresenter>& type);

protected:
    void Start() override;
    void Update() override { CheckButtonAvailability(); }

private:
    engine::di::SignalBus* bus = nullptr;
};

// One reward line: its icon, name and count, grown into the reward panel.
class RewardInfoPresenter : public RewardLine {
public:
    engine::Handle<engine::Image> _rewardIcon;
    engine::Handle<engine::Text> _itemName;
    engine::Handle<engine::Text> _itemsCount;

    void InitializeItemsInfo(const std::shared_ptr<engine::Sprite>& icon, const std::string& itemsName, float count,
                             bool showCountLabel);

    static void Describe(engine::reflect::TypeBuilder<RewardInfoPresenter>& type);
};

// Opens the chest, shows each reward, and grants them. Every reward is granted
// exactly once however the popup goes: accept, the back key, a tab or a window change.
class RewardPopup : public BasePopup, public IChestRewardPopup {
public:
    engine::Handle<engine::Button> _acceptRewardsButton;
    engine::Handle<engine::Text> _buttonText;
    std::shared_ptr<engine::Template> rewardInfoPresenter;
    engine::Handle<engine::RectTransform> _chestPoint;
    engine::Handle<engine::RectTransform> _rewardPanel;
    engine::Handle<engine::RectTransform> _startPoint;

    void Construct(engine::di::SignalBus& signalBus, std::vector<HeirloomRepository*> repositories,
                   std::vector<HeirloomRewardFactory*> factories);
    void SetRewardData(const ChestRewardData& data) override;
    void SpawnRewardItems();
    void AcceptRewards();
    // How many rewards have been granted so far.
    int GrantedCount() const { return grantedCount; }
    const std::vector<engine::Handle<engine::GameObject>>& Spawned() const { return _rewardInfoPresenters; }

    // The count a reward line shows: a formula's value; nullopt for an "Add" or progressive effect.
    static std::optional<float> RewardCount(const Modification& reward);

    static void Describe(engine::reflect::TypeBuilder<RewardPopup>& type);

protected:
    void Start() override;
    void OnClosed() override;
    void OnDestroy() override;

private:
    void ChestOpened();
    void GrantHeirloom(std::size_t index);
    // Grants what is not granted yet, in list order; then one save request.
    void GrantRemaining();

    ChestAnimations _chestAnimation;
    std::vector<std::shared_ptr<Modification>> _rewardModificationList;
    std::vector<bool> granted;
    ChestTypes sourceType = ChestTypes::regular;
    std::vector<engine::Handle<engine::GameObject>> _rewardInfoPresenters;
    engine::di::SignalBus* bus = nullptr;
    HeirloomRepository* heirlooms = nullptr;
    HeirloomRewardFactory* heirloomFactory = nullptr;
    int grantedCount = 0;
    bool hasData = false;
    bool started = false;
    bool spawned = false;
    bool finished = false;
};
