/*
 * Sells a building's production boost and shows its countdown. The popup takes payment by ad or by
 * diamond, and both ways end in BuildingBoost::Activate, which finds the building by id and starts
 * the run. The strip is told its state through SetBoostActive and redraws itself in Update from
 * the dates kept on the building's row. The two share no state of their own: the row and the
 * inventory carry the result from one to the other.
 */
#include "screens/boosts/BoostScreens.h"

#include <any>
#include <cmath>
#include <cstdio>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "screens/buildings/BuildingsWindow.h"
#include "screens/panel/HintPanelController.h"
#include "ui/hints/OpenHintCellButton.h"
#include "ui/navigation/TabButton.h"
#include "ui/root/IUiSound.h"

namespace {

// One id serves the price, the stock check and the icon name, so the popup shows the same resource
// it spends.
constexpr const char* diamondId = "diamond";

engine::DateTime Now() { return engine::Time::Current().Now(); }

// An empty handle is skipped, so a template may leave view parts unassigned.
void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void Write(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

// --- the boost itself ---------------------------------------------------------------

std::string BuildingBoost::CountLeftTime(int durationSeconds, engine::DateTime date, engine::DateTime now) {
    // The absolute value keeps a minus sign out of the text. With a duration of 120 and a date 35
    // seconds ago, 85 is left and the result is "01:25".
    const double left = std::fabs(durationSeconds - (now - date).TotalSeconds());
    const long whole = static_cast<long>(std::floor(left)) % 86400;
    char text[16];
    // Hours are dropped, not carried into the minutes: 3725 seconds gives "02:05".
    std::snprintf(text, sizeof text, "%02ld:%02ld", (whole / 60) % 60, whole % 60);
    return text;
}

// Returns false, with nothing applied, when the id has no row. Callers use the result to choose
// between closing the popup and keeping it open.
bool BuildingBoost::Activate(const std::string& rowId) {
    auto row = ModificationsKeeper::Instance().GetById(rowId);
    if (!row) {
        engine::Debug::LogWarning("[Boost] no building " + rowId + " to boost");
        return false;
    }
    Modification::AcceptTempProdBoost(row->IDForResourceBoost);
    row->ActivateBoost();
    return true;
}

bool BuildingBoost::PayWithDiamond(const std::string& rowId) {
    // The row is checked before the payment, so a missing building never costs a diamond.
    if (!ModificationsKeeper::Instance().GetById(rowId)) return false;
    auto spend = Effect::CreateSpentResource(diamondId, diamondPrice);
    // A refused payment ends here, before the boost is touched.
    if (!EffectsKeeper::Instance().TryUseEffect(spend, true)) return false;
    return Activate(rowId);
}

// --- the strip ----------------------------------------------------------------------------

void BoostPanel::SetActive(bool active) { GetGameObject().SetActive(active); }

// Update works only from what is stored here. A null row stops its redraw and leaves the views as
// they were.
void BoostPanel::SetBoostActive(bool active, const std::shared_ptr<Modification>& modification) {
    _boostActive = active;
    _modification = modification;
    ShowTimeTexts();
}

void BoostPanel::Awake() {
    // The strip's button asks its detail panel, which opens the popup.
    if (engine::Button* button = BoostButton.Get())
        button->OnClick.AddListener([this] {
            // The parent panel is looked up on each click, so nothing has to be wired beforehand;
            // without such a parent the click does nothing.
            if (auto* panel = GetGameObject().GetComponentInParent<HintPanelController>(true)) panel->OnBoost();
        });
}

void BoostPanel::OnEnable() { ShowTimeTexts(); }

// Exactly one of the two time labels is on: the run's while boosted, otherwise the offer's.
void BoostPanel::ShowTimeTexts() {
    if (engine::Text* t = BoostTimeLeft.Get()) t->GetGameObject().SetActive(_boostActive);
    if (engine::Text* t = BoostTime.Get()) t->GetGameObject().SetActive(!_boostActive);
}

// The flag alone picks the view. A countdown reaching zero does not switch it; that takes another
// SetBoostActive call.
void BoostPanel::Update() {
    if (!_modification) return;
    const engine::DateTime now = Now();
    Show(StartView, !_boostActive);
    if (engine::Button* button = BoostButton.Get()) button->GetGameObject().SetActive(!_boostActive);
    Show(AfterView, _boostActive);
    if (_boostActive) {
        Write(ActiveDescription, "BOOSTED FOR: ");
        Write(BoostTimeLeft, BuildingBoost::CountLeftTime(Modification::BoostDurationSeconds,
                                                          _modification->BoostStartDate(), now));
    } else {
        Write(StartDescription, "LEFT TO BOOST HURRY!");
        Write(BoostTime, BuildingBoost::CountLeftTime(Modification::BoostAvailableSeconds,
                                                      _modification->BoostAvailableDate(), now));
    }
}

void BoostPanel::Describe(engine::reflect::TypeBuilder<BoostPanel>& type) {
    type.Field("BoostTime", &BoostPanel::BoostTime)
        .Field("BoostTimeLeft", &BoostPanel::BoostTimeLeft)
        .Field("StartDescription", &BoostPanel::StartDescription)
        .Field("ActiveDescription", &BoostPanel::ActiveDescription)
        .Field("BoostButton", &BoostPanel::BoostButton)
        .Field("StartView", &BoostPanel::StartView)
        .Field("AfterView", &BoostPanel::AfterView);
}

// --- the popup ------------------------------------------------------------------------------

void BoostEnablePopup::Construct(std::vector<IBoostAds*> ads, std::vector<IUiSound*> sounds) {
    Ads = ads.empty() ? nullptr : ads.front();
    Sound = sounds.empty() ? nullptr : sounds.front();
}

void BoostEnablePopup::OnCreated() {
    InfoPopup::OnCreated();
    if (engine::Button* b = yesButton.Get()) b->OnClick.AddListener([this] { YesClicked(); });
    if (engine::Button* b = noButton.Get()) b->OnClick.AddListener([this] { NoClicked(); });
    if (engine::Button* b = _buyButton.Get())
        b->OnClick.AddListener([this] {
            // The flag is read at click time, so the latest PopupUpdate decides whether the click
            // counts.
            if (_isButtonAvailable) DiamondClicked();
        });
}

// The opener's row is stored after the creation hook, so it is read here.
void BoostEnablePopup::Start() {
    InfoPopup::Start();
    // A Setup call made before Start wins over the opener's data.
    if (setUp) return;
    // The pointer form of any_cast yields null for another type instead of throwing, so a popup
    // opened without a row simply stays unfilled.
    if (const auto* row = std::any_cast<std::shared_ptr<Modification>>(&additionallyData)) Setup(*row);
}

void BoostEnablePopup::Setup(const std::shared_ptr<Modification>& modification) {
    setUp = true;
    // Only the id is kept, not the row; both ways of paying look the row up again.
    rowId = modification ? modification->Id : std::string();
    Show(startView, true);
    Show(centralPanel, false);
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    SetTitle(texts.Localize("BOOST"));
    SetText(texts.Localize("Watch a short video ad to double building production for 2 minutes?"));
    Write(skipAdText, "Boost with a diamond instead ?");
    if (engine::Image* icon = diamondIcon.Get())
        icon->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(std::string(diamondId) + "_ico", true));
    // This text is fixed, so it has to be changed together with diamondPrice.
    Write(diamondText, "1");
    // Sets the buy button's state at once instead of leaving it until the next regular update.
    PopupUpdate();
}

// Recomputes whether the stock covers the price: a count of 1 enables the button, 0.5 does not. A
// missing sprite leaves the current picture in place.
void BoostEnablePopup::PopupUpdate() {
    InfoPopup::PopupUpdate();
    _isButtonAvailable = InventoryBridge::Instance().GetCountOf(diamondId) >= BuildingBoost::diamondPrice;
    if (engine::Image* image = _buyButtonImage.Get()) {
        const auto& sprite = _isButtonAvailable ? _canBuySprite : _cannotBuySprite;
        if (sprite) image->SetSprite(sprite);
    }
}

// True while the central panel is open with its progress mark on. After a failed ad the panel
// stays open but the mark is off, so this turns false. If no mark is assigned, the open panel
// alone counts.
bool BoostEnablePopup::Waiting() const {
    engine::GameObject* panel = centralPanel.Get();
    engine::GameObject* wait = waitProgress.Get();
    return panel && panel->ActiveSelf() && (!wait || wait->ActiveSelf());
}

void BoostEnablePopup::ShowWait() {
    Show(centralPanel, true);
    Show(waitProgress, true);
    Show(wrongBoostText, false);
}

// Uses the same central panel as ShowWait, with the progress mark swapped for the failure text.
void BoostEnablePopup::ShowVideoFailure() {
    Show(centralPanel, true);
    Show(waitProgress, false);
    Show(wrongBoostText, true);
}

void BoostEnablePopup::YesClicked() {
    // With no ads service or no connection the popup closes at once, before any sound or waiting
    // view.
    if (!Ads || !Ads->Online()) {
        engine::Debug::Log("[Boost] offline: no ad");
        Close();
        return;
    }
    if (Sound) Sound->PlayDefaultSound();
    Show(startView, false);
    ShowWait();
    // The answer may come after the popup closed: it holds the row's id and
    // only a weak handle to the popup.
    engine::Handle<BoostEnablePopup> self(this);
    const std::string id = rowId;
    Ads->ShowBuildingBoostAd([self, id](bool ok) {
        engine::Debug::Log(std::string("[Boost] ad answered ") + (ok ? "watched" : "not shown") + " for " + id);
        // Activation comes before the popup check, so closing the popup early does not lose a
        // watched ad. A false answer never reaches Activate.
        const bool given = ok && BuildingBoost::Activate(id);
        BoostEnablePopup* popup = self.Get();
        if (!popup) return;
        // The failure view covers both an ad that was not shown and a building that could not be
        // found.
        if (given) popup->Close();
        else popup->ShowVideoFailure();
    });
}

void BoostEnablePopup::NoClicked() {
    if (Sound) Sound->PlayDefaultSound();
    Close();
}

void BoostEnablePopup::DiamondClicked() {
    // A refused payment leaves the popup open, so the ad can still be chosen.
    if (BuildingBoost::PayWithDiamond(rowId)) Close();
}

// Lists the view parts only: the services arrive through Construct and the building through Setup.
void BoostEnablePopup::Describe(engine::reflect::TypeBuilder<BoostEnablePopup>& type) {
    type.Base<InfoPopup>()
        .Field("yesButton", &BoostEnablePopup::yesButton)
        .Field("noButton", &BoostEnablePopup::noButton)
        .Field("_buyButton", &BoostEnablePopup::_buyButton)
        .Field("_buyButtonImage", &BoostEnablePopup::_buyButtonImage)
        .Field("skipAdText", &BoostEnablePopup::skipAdText)
        .Field("startView", &BoostEnablePopup::startView)
        .Field("centralPanel", &BoostEnablePopup::centralPanel)
        .Field("waitProgress", &BoostEnablePopup::waitProgress)
        .Field("wrongBoostText", &BoostEnablePopup::wrongBoostText)
        .Field("diamondIcon", &BoostEnablePopup::diamondIcon)
        .Field("diamondText", &BoostEnablePopup::diamondText)
        .Field("_canBuySprite", &BoostEnablePopup::_canBuySprite)
        .Field("_cannotBuySprite", &BoostEnablePopup::_cannotBuySprite);
}

void LinkBoostMarks() {
    static bool linked = false;
    if (linked) return;
    // Without this flag a second call would add the listeners again, and each mark event would be
    // passed on twice.
    linked = true;
    OpenHintCellButton::SetBigBoostAnim().AddListener([](bool shown) { BoostMarkEvents::SetBigBoostAnim().Invoke({}, shown); });
    BuildingsWindow::HideBigBoostAnim().AddListener([] { BoostMarkEvents::HideBigBoostAnim().Invoke({}); });
}

REGISTER_TEMPLATE_COMPONENT(BoostPanel);
REGISTER_TEMPLATE_COMPONENT(BoostEnablePopup);
