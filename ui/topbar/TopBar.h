#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/keepers/KeeperEvent.h"
#include "framework/services/ISupportDeskAnswers.h"
#include "framework/session/INavigationPanel.h"
#include "framework/singletons/TesselSingleton.h"
#include "ui/navigation/NavigationButtonView.h"
#include "ui/widgets/Views.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
namespace engine::di {
class SignalBus;
}
namespace Helpers {
class ScreenshotRecorder;
}
namespace Session {
class IAges;
}
namespace Services {
class CheckInternetConnectionService;
}
class IUiSound;

// What the quest window gives the top bar's age button: its statistics view.
class IQuestStatistics {
public:
    virtual ~IQuestStatistics() = default;
    virtual void OnStatsButtonClicked() = 0;
};

// Goes to the quest window and opens its statistics view.
void ShowQuestStatistics();

// The top of the main screen: the current age, the diamonds and shards, an
// offline notice, and the buttons to the statistics, the settings and the shop.
class TopBar final : public TesselSingleton<TopBar>, public Session::ITopBar {
public:
    engine::Handle<engine::Text> DiamondsCountLabel;
    engine::Handle<engine::Text> ShardsCountLabel;
    engine::Handle<engine::Text> ageLabel;
    engine::Handle<engine::Image> ageImage;
    engine::Handle<engine::GameObject> _newCommentNotificationPrefab;
    engine::Handle<engine::Image> _offlineNotificationRect;
    engine::Handle<engine::Text> _offlineNotificationText;
    engine::Handle<engine::Button> _ageButton;
    engine::Handle<engine::Button> _settingsButton;
    engine::Handle<engine::Button> _diamondsButton;
    // The shop tab's view, which the diamond button passes on.
    engine::Handle<NavigationButtonView> _shopTabView;

    void Construct(engine::di::SignalBus& signalBus, std::vector<Session::IAges*> ages,
                   std::vector<Services::CheckInternetConnectionService*> internet,
                   std::vector<Helpers::ScreenshotRecorder*> screenshots, std::vector<IUiSound*> sounds,
                   std::vector<Settings::ISupportDeskAnswers*> support = {});

    // Session::ITopBar
    void Init() override;
    void UpdateView();
    void AgeChanged(const std::string& modificationId);
    void OnAgeClicked();
    void OnSettingsClicked();
    void OnDiamondsClicked(NavigationButtonView* view);

    // The offline notice: online hides it, offline shows it. A new status
    // ends the sequence still running before its own starts.
    void SetOnline(bool online);
    bool NoticeRunning() const { return noticeSequence.IsAlive(); }

    static void Describe(engine::reflect::TypeBuilder<TopBar>& type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PlaySound();

    engine::di::SignalBus* _signalBus = nullptr;
    Session::IAges* _ages = nullptr;
    Services::CheckInternetConnectionService* _internet = nullptr;
    Helpers::ScreenshotRecorder* _screenshotRecorder = nullptr;
    IUiSound* _sound = nullptr;
    std::unique_ptr<TextView> _age;
    std::unique_ptr<NumberView> _diamondsCount;
    std::unique_ptr<NumberView> _shardsCount;
    std::unique_ptr<ImageView> _icon;
    bool inited = false;
    uint64_t ageListener = 0;
    KeeperEvent<>::ListenerId inventoryListener = 0;
    engine::Subscription internetSubscription;
    Settings::ISupportDeskAnswers* _zendeskHandler = nullptr;
    uint64_t supportListener = 0;
    engine::Handle<engine::Tween> noticeSequence;
};
