/*
 * Keeps the top bar in step with the age, the inventory, the connection and the support answers.
 * Construct stores the services, Awake wires the buttons and hides the notices, and Init builds
 * the value views and subscribes. Construct must run before Init, which subscribes only to
 * services it finds at that time. Age and inventory events lead to UpdateView, which reads the
 * current values afresh instead of using the event's data. OnDestroy takes the subscriptions back,
 * since their callbacks hold a plain pointer to the bar.
 */
#include "ui/topbar/TopBar.h"

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/TweenExtensions.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Debug.h"
#include "engine/reflect/TypeInfo.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/helpers/ScreenshotRecorder.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/session/IAges.h"
#include "ui/navigation/NavigationPanel.h"
#include "ui/popups/PopupsController.h"
#include "ui/root/IUiSound.h"
#include "framework/localization/LocalizedText.h"

namespace {

// Optional services arrive as lists: an empty list becomes a null pointer, which the bar checks at
// each use, and entries after the first are ignored.
template <typename T>
T* FirstOf(const std::vector<T*>& all) {
    return all.empty() ? nullptr : all.front();
}

}  // namespace

void TopBar::Construct(engine::di::SignalBus& signalBus, std::vector<Session::IAges*> ages,
                       std::vector<Services::CheckInternetConnectionService*> internet,
                       std::vector<Helpers::ScreenshotRecorder*> screenshots, std::vector<IUiSound*> sounds,
                       std::vector<Settings::ISupportDeskAnswers*> support) {
    _signalBus = &signalBus;
    _zendeskHandler = FirstOf(support);
    _ages = FirstOf(ages);
    _internet = FirstOf(internet);
    _screenshotRecorder = FirstOf(screenshots);
    _sound = FirstOf(sounds);
}

void TopBar::Awake() {
    if (engine::Button* button = _ageButton.Get()) button->OnClick.AddListener([this] { OnAgeClicked(); });
    if (engine::Button* button = _settingsButton.Get()) button->OnClick.AddListener([this] { OnSettingsClicked(); });
    if (engine::Button* button = _diamondsButton.Get()) {
        // The shop view is read at the click, so a view assigned after Awake still counts.
        button->OnClick.AddListener([this] { OnDiamondsClicked(_shopTabView.Get()); });
    }
    if (engine::GameObject* mark = _newCommentNotificationPrefab.Get()) mark->SetActive(false);
    // The offline notice is hidden by alpha and its objects stay active, because SetOnline fades
    // that same alpha.
    if (engine::Image* image = _offlineNotificationRect.Get()) image->SetColor(image->GetColor().WithAlpha(0));
    if (engine::Text* text = _offlineNotificationText.Get()) text->SetColor(text->GetColor().WithAlpha(0));
}

void TopBar::Init() {
    // A repeated Init only refreshes. Subscribing again would overwrite the stored listener ids,
    // and OnDestroy could then remove only the newer listeners.
    if (inited) {
        UpdateView();
        return;
    }
    inited = true;
    // The views have to exist before the first UpdateView, which uses them unchecked once inited
    // is set.
    _age = std::make_unique<TextView>(ageLabel.Get());
    _diamondsCount = std::make_unique<NumberView>(DiamondsCountLabel.Get());
    _shardsCount = std::make_unique<NumberView>(ShardsCountLabel.Get());
    _icon = std::make_unique<ImageView>(ageImage.Get(), "", "_icon", "Ages");
    UpdateView();
    if (_ages) ageListener = _ages->AddAgeChanged([this](const std::string& id) { AgeChanged(id); });
    // Whichever item is added, the whole bar is refreshed; the item itself is not looked at.
    inventoryListener =
        InventoryBridge::Instance().OnAddItem().AddListener([this](const std::shared_ptr<KeeperItem>&) { UpdateView(); });
    // A listener id of 0 means none is registered.
    if (_zendeskHandler && supportListener == 0) {
        supportListener = _zendeskHandler->AddUnreadListener([this](bool unread) {
            if (engine::GameObject* mark = _newCommentNotificationPrefab.Get()) mark->SetActive(unread);
        });
    }
    if (_internet) {
        internetSubscription = _internet->GetInternetStatusAsObservable().Subscribe([this](bool online) {
            SetOnline(online);
        });
    }
}

void TopBar::UpdateView() {
    // Callers may come before Init, when there are no views to write to.
    if (!inited) return;
    if (_ages) {
        // An age id the keeper does not know leaves the icon and name as they are; the two counts
        // below are still updated.
        if (auto age = ModificationsKeeper::Instance().GetById(_ages->CurrentAgeId())) {
            _icon->setValue(age->IconId);
            _age->setValue(age->NameLocId);
            // Compares with the text really on the label, so a label that already reads right is
            // not given its id again.
            if (engine::Text* label = ageLabel.Get(); label && label->GetText() != LocalizationKeeper::Instance().Localize(age->NameLocId))
                LocalizedText::SetId(label, age->NameLocId);
        }
    }
    InventoryBridge& inventory = InventoryBridge::Instance();
    _diamondsCount->setValue(inventory.GetCountOf("diamond"));
    _shardsCount->setValue(inventory.GetCountOf("shard"));
}

// The id is ignored, because UpdateView asks the age service for the current one.
void TopBar::AgeChanged(const std::string&) { UpdateView(); }

void TopBar::SetOnline(bool online) {
    engine::Image* image = _offlineNotificationRect.Get();
    engine::Text* text = _offlineNotificationText.Get();
    // Both parts are needed, since each sequence fades the two together; without one of them a
    // running sequence is left alone too.
    if (!image || !text) return;
    // A quick flip must not leave the old sequence fading the notice back in.
    if (engine::Tween* running = noticeSequence.Get()) running->Kill();
    engine::Sequence& sequence = engine::Sequence::Create();
    if (online) {
        // Going online takes 2 seconds: the text fades out from 0 to 1, the image from 0.5 to 2.
        // Going offline takes 1.5 seconds and starts with the image, so the text arrives on a
        // background that is already appearing.
        sequence.Insert(0, engine::DOFade(*text, 0, 1)).Insert(0.5f, engine::DOFade(*image, 0, 1.5f));
    } else {
        sequence.Insert(0, engine::DOFade(*image, 1, 1)).Insert(0.5f, engine::DOFade(*text, 1, 1));
    }
    sequence.SetTarget(this);
    // The next status change, NoticeRunning and OnDestroy all find the sequence through this
    // handle.
    noticeSequence = &sequence;
    engine::Debug::Log(online ? "[TopBar] online" : "[TopBar] offline");
}

void TopBar::PlaySound() {
    if (_sound) _sound->PlayDefaultSound();
}

void ShowQuestStatistics() {
    NavigationPanel* panel = NavigationPanel::Current();
    // The move comes first, because the code below asks the host for whatever window is current
    // then.
    if (panel) panel->MoveToQuestWindow();
    if (panel && panel->_windowHost) {
        // If another window, or none, is current, the cast gives null and no statistics open.
        if (auto* stats = dynamic_cast<IQuestStatistics*>(panel->_windowHost->GetCurrentWindow())) {
            stats->OnStatsButtonClicked();
        }
    }
}

void TopBar::OnAgeClicked() {
    ShowQuestStatistics();
    PlaySound();
}

void TopBar::OnSettingsClicked() {
    // The screenshot is requested before the popup opens; in the other order the settings could
    // cover the screen in the picture.
    if (_screenshotRecorder) _screenshotRecorder->TakeScreenshot();
    if (PopupsController* popups = engine::FindObjectOfType<PopupsController>()) popups->Show("SettingsPopup");
    PlaySound();
}

void TopBar::OnDiamondsClicked(NavigationButtonView* view) {
    // While the inventory holds no "!Store_tab", the click is ignored completely, without even the
    // sound.
    if (InventoryBridge::Instance().GetCountOf("!Store_tab") == 0) return;
    NavigationPanel* panel = NavigationPanel::Current();
    // With no panel or no view the shop stays closed, but the click is still heard.
    if (panel && view) panel->OnClickShopButton(*view);
    PlaySound();
}

void TopBar::OnDestroy() {
    // Each removal is followed by setting the id to 0, so running this again would not remove a
    // listener twice.
    if (_zendeskHandler && supportListener) _zendeskHandler->RemoveUnreadListener(supportListener);
    supportListener = 0;
    if (_ages && ageListener != 0) _ages->RemoveAgeChanged(ageListener);
    ageListener = 0;
    // The inventory may be gone before the bar at shutdown, so its instance is asked for only
    // while it exists.
    if (inventoryListener != 0 && InventoryBridge::HasInstance()) {
        InventoryBridge::Instance().OnAddItem().RemoveListener(inventoryListener);
    }
    inventoryListener = 0;
    internetSubscription.Dispose();
    // The fades work on the bar's own image and text, so they must not outlive it.
    if (engine::Tween* running = noticeSequence.Get()) running->Kill();
    TesselSingleton<TopBar>::OnDestroy();
}

void TopBar::Describe(engine::reflect::TypeBuilder<TopBar>& type) {
    // Only scene references are listed; the services come through Construct.
    type.Field("DiamondsCountLabel", &TopBar::DiamondsCountLabel)
        .Field("ShardsCountLabel", &TopBar::ShardsCountLabel)
        .Field("ageLabel", &TopBar::ageLabel)
        .Field("ageImage", &TopBar::ageImage)
        .Field("_newCommentNotificationPrefab", &TopBar::_newCommentNotificationPrefab)
        .Field("_offlineNotificationRect", &TopBar::_offlineNotificationRect)
        .Field("_offlineNotificationText", &TopBar::_offlineNotificationText)
        .Field("_ageButton", &TopBar::_ageButton)
        .Field("_settingsButton", &TopBar::_settingsButton)
        .Field("_diamondsButton", &TopBar::_diamondsButton)
        .Field("_shopTabView", &TopBar::_shopTabView);
}

REGISTER_TEMPLATE_COMPONENT(TopBar);
