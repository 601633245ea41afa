/*
 * Runs the chest screens: the pulsing home-screen chest, its tab mark, the selection popups, the
 * buttons that ask for a chest, the diamond purchase, and the popup that shows and grants rewards.
 * These components mostly talk through the SignalBus given to Construct, so opening, heirloom
 * generation, analytics and saving are requests that others answer. A click on the home chest
 * brings up the selection popup of the same kind, whose open button fires an open request. The
 * reward popup is fed by SetRewardData, plays the opening animation, spawns its lines and then
 * grants what is left. Its granted and finished flags are shared by accept, close and destroy,
 * which may follow one another in one popup's life.
 */
#include "screens/chests/ChestScreens.h"

#include <cmath>

#include "economy/heirlooms/HeirloomRepository.h"
#include "economy/heirlooms/HeirloomViewFactory.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/TweenExtensions.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/NumberFormatter.h"
#include "engine/text/Rounding.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/formula/KeeperMathParser.h"
#include "framework/helpers/UIExtentions.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/ChestSignals.h"
#include "framework/signals/HeirloomSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "framework/signals/ViewSignals.h"
#include "persistence/analytics/GameProgressEvent.h"
#include "screens/heirlooms/HeirloomScreens.h"
#include "ui/navigation/NavigationButtonView.h"
#include "ui/popups/PopupsController.h"
#include "ui/widgets/BaseNewIcon.h"

namespace {

// The price check and the payment both use this id, so they look at the same resource.
constexpr const char* diamondId = "diamond";

// Any kind other than silver or gold falls through to the regular popup, matching the fallback in
// TypeName.
PopupsController::Type SelectionPopupOf(ChestTypes type) {
    switch (type) {
        case ChestTypes::silver: return PopupsController::Type::SilverChestSelectionPopup;
        case ChestTypes::gold: return PopupsController::Type::GoldChestSelectionPopup;
        default: return PopupsController::Type::RegularChestSelectionPopup;
    }
}

// Passes null through, so callers can hand over an unset handle's pointer and test just the
// result.
engine::RectTransform* RectOf(engine::Component* component) {
    return component ? engine::RectTransform::Of(component->GetGameObject()) : nullptr;
}

}  // namespace

std::string Chests::TypeName(ChestTypes type) {
    switch (type) {
        case ChestTypes::silver: return "silver";
        case ChestTypes::gold: return "gold";
        default: return "regular";
    }
}

// Without a bus the event is dropped, so callers need no check of their own.
void Chests::SendProgressEvent(engine::di::SignalBus* bus, const std::string& text) {
    if (!bus) return;
    bus->TryFire(Signals::AnalyticsSignals::SendEventRequest(std::make_shared<Network::Events::GameProgressEvent>(text),
                                                              false));
}

// ---------------------------------------------------------------- the chest on the home screen

void ChestPresenter::Construct(engine::di::SignalBus& signalBus, std::vector<ChestRepository*> repositories) {
    bus = &signalBus;
    // The first repository is taken; an empty list leaves null, which Start treats like a chest
    // that has no model.
    repository = repositories.empty() ? nullptr : repositories.front();
}

void ChestPresenter::Start() {
    // The listener is added even when no chest is found below; Clicked then ignores taps because
    // the content is hidden.
    if (engine::Button* button = _button.Get()) button->OnClick.AddListener([this] { Clicked(); });
    ChestModel* chest = repository ? repository->GetChestByType(_chestType) : nullptr;
    // With no model there is nothing to observe, so the content is hidden and no subscription is
    // made.
    if (!chest) {
        Deactivate();
        return;
    }
    // From here the model's state drives visibility, and the second subscription feeds the
    // countdown text. Both callbacks capture this, so they must be disposed before the presenter
    // goes.
    subscriptions.Add(chest->GetStateAsObservable().Subscribe([this](bool available) {
        if (available) Activate();
        else Deactivate();
    }));
    subscriptions.Add(chest->GetCurrentTimeAsObservable().Subscribe([this](float seconds) { SetTimer(seconds); }));
}

void ChestPresenter::OnDestroy() {
    // Subscriptions go first, so no late state change can start a new pulse after the old one is
    // killed.
    subscriptions.Dispose();
    if (engine::Sequence* pulse = _sequence.Get()) pulse->Kill(false);
}

// Reads the content object's own active flag. With no content assigned the chest counts as hidden,
// and Clicked does nothing.
bool ChestPresenter::IsShown() const {
    engine::GameObject* content = _content.Get();
    return content && content->ActiveSelf();
}

void ChestPresenter::Activate() {
    if (engine::GameObject* content = _content.Get()) content->SetActive(true);
    // Activate can run again while already shown; the old pulse is killed so two sequences don't
    // drive the same scale.
    if (engine::Sequence* running = _sequence.Get()) running->Kill(false);
    engine::Sequence& pulse = engine::Sequence::Create();
    bool first = true;
    // The first image present is appended and the others join it, so all of them grow together. An
    // unset image is skipped, and the next one takes the role of first.
    for (engine::Image* image : {_chestIcon.Get(), _timerPanel.Get(), _splashEffectPanel.Get()}) {
        engine::RectTransform* rect = RectOf(image);
        if (!rect) continue;
        // A killed pulse may leave the scale anywhere between 1 and 1.2. Resetting it gives the
        // new pulse its full range instead of starting from the leftover size.
        rect->SetLocalScale({1, 1, 1});
        engine::Tween& grow = engine::DOScale(*rect, 1.2f, 2);
        if (first) pulse.Append(grow);
        else pulse.Join(grow);
        first = false;
    }
    // Joined to the growth, so the icon reaches white after 1.25 seconds while the scaling still
    // runs to 2.
    if (engine::Image* icon = _chestIcon.Get()) pulse.Join(engine::DOColor(*icon, engine::Color::White(), 1.25f));
    // Endless: 2 seconds up to 1.2, then 2 seconds back to 1, a 4 second cycle. It doesn't end by
    // itself, which is why Activate, Deactivate and OnDestroy each kill it.
    pulse.SetLoops(-1, engine::LoopType::Yoyo);
    _sequence = engine::Handle<engine::Sequence>(&pulse);
}

void ChestPresenter::Deactivate() {
    if (engine::GameObject* content = _content.Get()) content->SetActive(false);
    if (engine::Sequence* pulse = _sequence.Get()) pulse->Kill(false);
    // With the handle cleared, a repeated Deactivate or a later Activate finds no sequence to
    // kill.
    _sequence = nullptr;
}

void ChestPresenter::SetTimer(float seconds) {
    if (engine::Text* text = _timerText.Get()) text->SetText(Utils::UIExtentions::FormatAsTime(seconds));
}

void ChestPresenter::SendOpenRewardChestEvent(ChestTypes chestType) {
    // The text is built from the kind's name: silver gives silver_chest_clicked.
    Chests::SendProgressEvent(bus, Chests::TypeName(chestType) + "_chest_clicked");
}

void ChestPresenter::Clicked() {
    // Hidden content means the model is unavailable or missing, so neither the event nor the popup
    // may follow.
    if (!IsShown()) return;
    SendOpenRewardChestEvent(_chestType);
    if (PopupsController* popups = PopupsController::Instance()) popups->Show(SelectionPopupOf(_chestType));
}

// Lists the fields by name for the reflection builder. The bus, repository, pulse and
// subscriptions are left out because Construct, Start and Activate set them at run time.
void ChestPresenter::Describe(engine::reflect::TypeBuilder<ChestPresenter>& type) {
    type.Field("_timerPanel", &ChestPresenter::_timerPanel)
        .Field("_chestIcon", &ChestPresenter::_chestIcon)
        .Field("_splashEffectPanel", &ChestPresenter::_splashEffectPanel)
        .Field("_timerText", &ChestPresenter::_timerText)
        .Field("_button", &ChestPresenter::_button)
        .Field("_chestType", &ChestPresenter::_chestType)
        .Field("_content", &ChestPresenter::_content);
}

// ---------------------------------------------------------------- the mark on the tab

void ChestNotificationController::Construct(engine::di::SignalBus& signalBus) {
    // The handler captures this, so the subscription is held in a member and shares the
    // controller's lifetime.
    subscription = engine::di::ScopedSignalSubscription(
        signalBus.Subscribe<Signals::ViewSignals::UpdateNewChestNotificationState>(
            [this](const Signals::ViewSignals::UpdateNewChestNotificationState& s) {
                UpdateNotificationState(s.State);
            }));
}

// Showing and hiding are not mirror images: true informs both the tab button and the icon, while
// false touches the icon alone. Either part may be unset, and the flag behind NotificationShown is
// still updated.
void ChestNotificationController::UpdateNotificationState(bool state) {
    NewIconWithParticles* icon = _newIcon.Get();
    if (state) {
        if (NavigationButtonView* button = _navigationButton.Get()) button->AddedNewItemToTab(true);
        if (icon) {
            // The object is made active before its icon methods are called, and ArrowType is set
            // before the icon is switched on.
            icon->GetGameObject().SetActive(true);
            icon->ArrowType = ArrowTypes::ClaimQuest;
            icon->ActivateOnlyNewIcon();
            icon->SetTextNotification(ArrowTypes::ClaimQuest);
        }
        _notificationShown = true;
        return;
    }
    // An icon that isn't showing is left alone, so repeated false signals don't deactivate it
    // again.
    if (icon && icon->IsShown()) icon->Deactivate();
    _notificationShown = false;
}

void ChestNotificationController::Describe(engine::reflect::TypeBuilder<ChestNotificationController>& type) {
    type.Field("_navigationButton", &ChestNotificationController::_navigationButton)
        .Field("_newIcon", &ChestNotificationController::_newIcon);
}

// ---------------------------------------------------------------- the selection popups

void ChestSelectionPopup::OnEnable() {
    // The button subscriptions below are made anew on each enable and cleared in OnDisable.
    // Without that pairing, a popup shown twice would react twice to one tap.
    BasePopup::OnEnable();
    // The open command on the same button fires the request; the popup only goes.
    if (engine::Button* open = _openChestButton.Get())
        buttons.Add(open->OnClickAsObservable().Subscribe([this](const engine::Unit&) { Close(); }));
    if (engine::Button* close = _closePopupButton.Get())
        buttons.Add(close->OnClickAsObservable().Subscribe([this](const engine::Unit&) {
            // Sent just on this button's path; the open button closes the popup without a closed
            // event. The text comes from the subclass, such as silver_chest_closed.
            Chests::SendProgressEvent(bus, ClosedEventText());
            Close();
        }));
}

void ChestSelectionPopup::OnDisable() {
    // Own subscriptions are dropped before the base runs, the reverse of the order in OnEnable.
    buttons.Clear();
    BasePopup::OnDisable();
}

void ChestSelectionPopup::Describe(engine::reflect::TypeBuilder<ChestSelectionPopup>& type) {
    type.Base<BasePopup>()
        .Field("_icon", &ChestSelectionPopup::_icon)
        .Field("_title", &ChestSelectionPopup::_title)
        .Field("_description", &ChestSelectionPopup::_description)
        .Field("_openChestButton", &ChestSelectionPopup::_openChestButton)
        .Field("_closePopupButton", &ChestSelectionPopup::_closePopupButton);
}

// The three kinds add no fields of their own; they differ in ChestType and ClosedEventText.
void RegularChestSelectionPopup::Describe(engine::reflect::TypeBuilder<RegularChestSelectionPopup>& type) {
    type.Base<ChestSelectionPopup>();
}
void SilverChestSelectionPopup::Describe(engine::reflect::TypeBuilder<SilverChestSelectionPopup>& type) {
    type.Base<ChestSelectionPopup>();
}
void GoldChestSelectionPopup::Describe(engine::reflect::TypeBuilder<GoldChestSelectionPopup>& type) {
    type.Base<ChestSelectionPopup>();
}

// ---------------------------------------------------------------- button commands

void OpenChestButtonCommand::Activate() {
    // ChestType is virtual, so this one body serves all three open commands: the silver button
    // requests the silver chest.
    if (bus) bus->TryFire(ChestSignals::OpenChestRequest(ChestType()));
}

// Nothing to describe in these commands: the bus comes through Construct and the kind from
// ChestType.
void OpenRegularButtonCommand::Describe(engine::reflect::TypeBuilder<OpenRegularButtonCommand>&) {}
void OpenSilverButtonCommand::Describe(engine::reflect::TypeBuilder<OpenSilverButtonCommand>&) {}
void OpenGoldButtonCommand::Describe(engine::reflect::TypeBuilder<OpenGoldButtonCommand>&) {}

void GenerateHeirloomButtonCommand::Activate() {
    if (bus) bus->TryFire(Signals::HeirloomSignals::GenerateHeirloom{});
}
void GenerateHeirloomButtonCommand::Describe(engine::reflect::TypeBuilder<GenerateHeirloomButtonCommand>&) {}

// ---------------------------------------------------------------- the gold chest for diamonds

void GoldChestPanelPresenter::Start() {
    // The result of BuyChest is ignored here, so a refused purchase shows up just in the log.
    if (engine::Button* button = _button.Get()) button->OnClick.AddListener([this] { BuyChest(); });
}

// Called from Update, so the button follows the balance from frame to frame. With the default
// price of 30, a balance of 30 enables it and 29 disables it. This is display state; BuyChest does
// its own test when it pays.
void GoldChestPanelPresenter::CheckButtonAvailability() {
    const bool affordable = InventoryBridge::Instance().GetCountOf(diamondId) >= static_cast<float>(_goldChestPrice);
    engine::Button* button = _button.Get();
    if (!button) return;
    button->SetInteractable(affordable);
    if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) {
        const auto& sprite = affordable ? _enableBuyImage : _disableBuyImage;
        // A missing sprite leaves the current image in place; the interactable flag has already
        // been set.
        if (sprite) image->SetSprite(sprite);
    }
}

bool GoldChestPanelPresenter::BuyChest() {
    // Tested and paid in one step: a second tap finds the diamonds already spent.
    auto spend = Effect::CreateSpentResource(diamondId, static_cast<float>(_goldChestPrice));
    // A failed payment ends here, before any event or open request is sent.
    if (!EffectsKeeper::Instance().TryUseEffect(spend, true)) {
        engine::Debug::Log("[Chests] not enough diamonds for the gold chest");
        return false;
    }
    Chests::SendProgressEvent(bus, "golden_chest_opened");
    // This is a different signal from the OpenChestRequest of the popup buttons, and it is fired
    // after the diamonds have been paid.
    if (bus) bus->TryFire(ChestSignals::OpenChestForDiamondsRequest(ChestTypes::gold));
    return true;
}

void GoldChestPanelPresenter::Describe(engine::reflect::TypeBuilder<GoldChestPanelPresenter>& type) {
    // The price is among the described fields, so the 30 in the class is a default.
    type.Field("_button", &GoldChestPanelPresenter::_button)
        .Field("_enableBuyImage", &GoldChestPanelPresenter::_enableBuyImage)
        .Field("_disableBuyImage", &GoldChestPanelPresenter::_disableBuyImage)
        .Field("_goldChestPrice", &GoldChestPanelPresenter::_goldChestPrice);
}

// ---------------------------------------------------------------- a reward line

void RewardInfoPresenter::InitializeItemsInfo(const std::shared_ptr<engine::Sprite>& icon, const std::string& itemsName,
                                              float count, bool showCountLabel) {
    if (engine::Image* image = _rewardIcon.Get()) image->SetSprite(icon);
    if (engine::Text* name = _itemName.Get()) name->SetText(itemsName);
    engine::Text* label = _itemsCount.Get();
    if (!label) return;
    // The label is switched both ways, so placeholder text stays hidden when there is no count to
    // show.
    label->GetGameObject().SetActive(showCountLabel);
    // Ties go to the even digit: at one decimal, 2.25 becomes 2.2 and 2.75 becomes 2.8, with a
    // plus sign in front.
    if (showCountLabel) label->SetText("+" + engine::text::ToString(engine::text::RoundHalfToEven(count, 1)));
}

void RewardInfoPresenter::Describe(engine::reflect::TypeBuilder<RewardInfoPresenter>& type) {
    type.Field("_rewardIcon", &RewardInfoPresenter::_rewardIcon)
        .Field("_itemName", &RewardInfoPresenter::_itemName)
        .Field("_itemsCount", &RewardInfoPresenter::_itemsCount);
}

// ---------------------------------------------------------------- the reward popup

void RewardPopup::Construct(engine::di::SignalBus& signalBus, std::vector<HeirloomRepository*> repositories,
                            std::vector<HeirloomRewardFactory*> factories) {
    // Both lists may be empty. Heirlooms are then still granted through the signal, but no
    // heirloom line is spawned for them.
    bus = &signalBus;
    heirlooms = repositories.empty() ? nullptr : repositories.front();
    heirloomFactory = factories.empty() ? nullptr : factories.front();
}

void RewardPopup::SetRewardData(const ChestRewardData& data) {
    // The first call wins. Replacing the list later would reset the granted marks and could give
    // rewards out twice.
    if (hasData) {
        engine::Debug::LogWarning("[RewardPopup] the rewards are fixed once given");
        return;
    }
    hasData = true;
    sourceType = data.SourceType;
    _rewardModificationList = data.RewardItems;
    // One mark per list entry, at the same index; the two vectors must keep equal sizes.
    granted.assign(_rewardModificationList.size(), false);
    // Data may arrive before or after Start, and whichever comes second plays the opening. The
    // callback holds a handle instead of this, so it does nothing if the popup is destroyed during
    // the animation.
    if (started) _chestAnimation.PlayOpening(sourceType, _chestPoint ? &_chestPoint->GetGameObject() : nullptr,
                                             [self = engine::Handle<RewardPopup>(this)] {
                                                 if (RewardPopup* popup = self.Get()) popup->ChestOpened();
                                             });
}

void RewardPopup::Start() {
    started = true;
    if (engine::Button* accept = _acceptRewardsButton.Get()) {
        accept->OnClick.AddListener([this] { AcceptRewards(); });
        // Accept stays hidden until ChestOpened brings it back.
        accept->GetGameObject().SetActive(false);
    }
    // No data yet: started is already set, so SetRewardData will play the opening.
    if (!hasData) return;
    _chestAnimation.PlayOpening(sourceType, _chestPoint ? &_chestPoint->GetGameObject() : nullptr,
                                [self = engine::Handle<RewardPopup>(this)] {
                                    if (RewardPopup* popup = self.Get()) popup->ChestOpened();
                                });
}

void RewardPopup::ChestOpened() {
    // The popup may have been closed during the animation. Its rewards are then already granted,
    // and spawning lines would be pointless.
    if (finished) return;
    if (engine::Button* accept = _acceptRewardsButton.Get()) {
        accept->GetGameObject().SetActive(true);
        if (auto* image = accept->GetGameObject().GetComponent<engine::Image>()) {
            engine::Color faded = image->GetColor();
            // The fade runs from the current alpha to 1 over a quarter second, so alpha must be 0
            // first or nothing would be seen to change.
            faded.a = 0;
            image->SetColor(faded);
            engine::DOFade(*image, 1, 0.25f);
        }
    }
    if (engine::Text* text = _buttonText.Get()) text->GetGameObject().SetActive(true);
    SpawnRewardItems();
}

// ResultType does double duty: it is either one of the two markers tested here or the formula text
// itself. A missing effect, a marker or a failed evaluation gives nullopt, and the line then
// appears without a count.
std::optional<float> RewardPopup::RewardCount(const Modification& reward) {
    std::shared_ptr<Effect> effect = Modification::GetEffectResult(reward.ActivationEffectId);
    if (!effect || effect->ResultType == "ProgressiveFormula" || effect->ResultType == "Add") return std::nullopt;
    // Evaluated against the inventory as it is now, before GrantRemaining applies this reward, so
    // a formula that depends on owned amounts sees the earlier state.
    auto value = MathParserTK::KeeperMathParser(InventoryBridge::Instance()).GetEffectResultByFormula(effect->ResultType);
    if (!value.Succeeded()) {
        engine::Debug::LogWarning("[RewardPopup] the count of " + reward.Id + " cannot be evaluated: " + value.Error);
        return std::nullopt;
    }
    return value.Value;
}

// The index must be valid and not yet granted, which the callers ensure. The mark is set before
// the signal, so a handler that closes the popup and reaches GrantRemaining won't generate this
// heirloom again.
void RewardPopup::GrantHeirloom(std::size_t index) {
    granted[index] = true;
    ++grantedCount;
    if (bus) bus->TryFire(Signals::HeirloomSignals::GenerateHeirloom{});
}

void RewardPopup::SpawnRewardItems() {
    // The spawned flag matters for more than duplicate lines: the heirloom branch below grants
    // without looking at the marks, so a second pass would generate heirlooms again. Once
    // finished, everything has been handed out already.
    if (spawned || finished) return;
    spawned = true;
    engine::RectTransform* start = _startPoint.Get();
    // Without a start point the lines set off from the zero vector.
    const engine::Vector3 from = start ? start->Position() : engine::Vector3{};
    for (std::size_t i = 0; i < _rewardModificationList.size(); ++i) {
        const auto& reward = _rewardModificationList[i];
        // Null entries are skipped here and in GrantRemaining, so they are neither shown nor
        // counted.
        if (!reward) continue;
        if (reward->ModificationType == "Heirloom") {
            // Made the moment it is shown, whatever happens to the popup afterwards.
            GrantHeirloom(i);
            // Read straight after the signal, so the line shows the new heirloom if the signal's
            // handler has already stored it by then.
            auto model = heirlooms ? heirlooms->GetLatestModel() : nullptr;
            IHeirloomRewardPresenter* presenter =
                heirloomFactory && model
                    ? heirloomFactory->GenerateHeirloomRewardPresenter(model, start ? &start->GetGameObject() : nullptr)
                    : nullptr;
            // A null presenter casts to null, so a missing factory, model or presenter skips the
            // display but not the grant. The object is recorded so OnDestroy can remove it.
            if (auto* component = dynamic_cast<engine::Component*>(presenter)) {
                _rewardInfoPresenters.emplace_back(&component->GetGameObject());
                if (auto* shown = dynamic_cast<HeirloomRewardPresenter*>(presenter)) {
                    shown->InitializeStartPosition(from, _rewardPanel.Get());
                    shown->ShowAnimation();
                }
            }
            continue;
        }
        // Without a template there is no line, yet the reward stays unmarked and GrantRemaining
        // still gives it.
        if (!rewardInfoPresenter) continue;
        engine::GameObject* made = engine::Instantiate(*rewardInfoPresenter, start ? &start->GetGameObject() : nullptr);
        auto* line = made ? made->GetComponent<RewardInfoPresenter>() : nullptr;
        if (!line) continue;
        _rewardInfoPresenters.emplace_back(made);
        const std::optional<float> count = RewardCount(*reward);
        line->InitializeStartPosition(from, _rewardPanel.Get());
        // The 1 is a filler: with no count the label is hidden, so it isn't displayed.
        line->InitializeItemsInfo(GameResourcesKeeper::Instance().GetBigSprite(reward->IconId),
                                  LocalizationKeeper::Instance().Localize(reward->NameLocId), count.value_or(1),
                                  count.has_value());
        line->ShowAnimation();
    }
}

void RewardPopup::GrantRemaining() {
    // Accept, OnClosed and OnDestroy can all reach this in turn. The first one does the work and
    // the rest return here, so effects are applied once and one save is requested.
    if (finished) return;
    finished = true;
    for (std::size_t i = 0; i < _rewardModificationList.size(); ++i) {
        // Example: for an heirloom, a resource and a null entry, spawning leaves the marks true,
        // false, false and the count at 1. This loop passes over the first, applies the second,
        // skips the third and ends with a count of 2.
        if (granted[i] || !_rewardModificationList[i]) continue;
        // Reached when the popup goes before its lines were spawned; otherwise the heirlooms are
        // already marked.
        if (_rewardModificationList[i]->ModificationType == "Heirloom") {
            GrantHeirloom(i);
            continue;
        }
        // Marked and counted before the effect is tried, so GrantedCount includes a reward whose
        // effect fails, and that one is logged, not retried.
        granted[i] = true;
        ++grantedCount;
        if (!_rewardModificationList[i]->TryDoEffect(false))
            engine::Debug::LogWarning("[RewardPopup] the reward " + _rewardModificationList[i]->Id +
                                      " could not be applied");
    }
    // Comes after the loop so that one save request covers the whole list.
    if (bus) bus->TryFire(Signals::ProgressSignals::SaveRequest{});
}

void RewardPopup::AcceptRewards() {
    // Granting comes before Close, so the call in OnClosed finds finished set and returns.
    GrantRemaining();
    Close();
}

void RewardPopup::OnClosed() {
    // The back key and a tab click close the popup without accept: the chest is still the player's.
    GrantRemaining();
    BasePopup::OnClosed();
}

void RewardPopup::OnDestroy() {
    // A window change destroys it: granted all the same.
    GrantRemaining();
    // Handles whose objects are already gone yield null and are passed over.
    for (auto& made : _rewardInfoPresenters)
        if (engine::GameObject* object = made.Get()) engine::Destroy(object);
    _rewardInfoPresenters.clear();
    BasePopup::OnDestroy();
}

void RewardPopup::Describe(engine::reflect::TypeBuilder<RewardPopup>& type) {
    type.Base<BasePopup>()
        .Field("_acceptRewardsButton", &RewardPopup::_acceptRewardsButton)
        .Field("_buttonText", &RewardPopup::_buttonText)
        .Field("rewardInfoPresenter", &RewardPopup::rewardInfoPresenter)
        .Field("_chestPoint", &RewardPopup::_chestPoint)
        .Field("_rewardPanel", &RewardPopup::_rewardPanel)
        .Field("_startPoint", &RewardPopup::_startPoint);
}

// Concrete classes are registered here. ChestSelectionPopup and OpenChestButtonCommand are absent
// because their pure virtual ChestType makes them abstract; a new chest kind needs its own
// subclasses listed.
REGISTER_TEMPLATE_COMPONENT(ChestPresenter);
REGISTER_TEMPLATE_COMPONENT(ChestNotificationController);
REGISTER_TEMPLATE_COMPONENT(RegularChestSelectionPopup);
REGISTER_TEMPLATE_COMPONENT(SilverChestSelectionPopup);
REGISTER_TEMPLATE_COMPONENT(GoldChestSelectionPopup);
REGISTER_TEMPLATE_COMPONENT(OpenRegularButtonCommand);
REGISTER_TEMPLATE_COMPONENT(OpenSilverButtonCommand);
REGISTER_TEMPLATE_COMPONENT(OpenGoldButtonCommand);
REGISTER_TEMPLATE_COMPONENT(GenerateHeirloomButtonCommand);
REGISTER_TEMPLATE_COMPONENT(GoldChestPanelPresenter);
REGISTER_TEMPLATE_COMPONENT(RewardInfoPresenter);
REGISTER_TEMPLATE_COMPONENT(RewardPopup);
