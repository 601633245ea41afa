/*
 * Runs the leaders window: the list of leaders, the panel for the chosen one, and the respec that
 * is paid in diamonds. UpdateView() redraws the title count, the colours, the button and the price
 * line from the inventory. A click on the button goes through Respec(), which opens a prompt, then
 * PopupOnClicked(), and on a yes DoRespec(), which leaves the change itself to Leaders and
 * redraws. The window keeps a handle to the open prompt so that a second one cannot be opened over
 * it.
 */
#include "screens/leaders/LeadersWindow.h"

#include <algorithm>
#include <tuple>

#include "economy/inventory/InventoryBridge.h"
#include "economy/leaders/Leaders.h"
#include "economy/modifications/Modification.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Format.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/Rule.h"
#include "ui/popups/PopupsController.h"
#include "ui/popups/PromptPopup.h"
#include "framework/localization/LocalizedText.h"

// --- the respec's cost line -----------------------------------------------------------------

void RespecModificationBuyRuleSetter::SetData(const std::shared_ptr<Effect>& neededEffect) {
    // Without an effect, or a rule made from it, the method stops before changing anything, so the
    // line keeps what it showed last.
    if (!neededEffect) return;
    std::shared_ptr<Rule> rule = Rule::CreateRuleFromEffect(*neededEffect);
    if (!rule) return;
    // The rule is stored before the name, picture and count are set, so code reached from those
    // calls finds the new rule and not the previous one.
    _rule = rule;
    _currentObject = rule;
    _resource = ResourcesKeeper::Instance().GetById(rule->ResourceId);
    SetName(_resource);
    SetImage(_resource);
    SetCount(0);
}

void RespecModificationBuyRuleSetter::Describe(engine::reflect::TypeBuilder<RespecModificationBuyRuleSetter>& type) {
    type.Base<ModificationBuyRuleSetter>();
}

void RespecPopup::UpdateView() {
    if (RespecModificationBuyRuleSetter* line = setter.Get())
        line->SetData(EffectsKeeper::Instance().GetById(std::string(Leaders::respecEffect)));
}

void RespecPopup::Describe(engine::reflect::TypeBuilder<RespecPopup>& type) {
    type.Field("setter", &RespecPopup::setter);
}

void KnowledgeBuyRuleSetter::SetCount() {
    // Other resources, and a line with no rule yet, keep the base class's way of counting.
    if (!_rule || _rule->ResourceId != "knowledge") {
        ModificationBuyRuleSetter::SetCount();
        return;
    }
    engine::Text* label = CountLabel.Get();
    if (!label) return;
    // The amount may be negative, as a cost is; the label needs its size, so -5 becomes 5.
    const float need = std::fabs(_rule->Amount);
    float have = InventoryBridge::Instance().GetCountOf(_rule->ResourceId);
    // Puts the stock just above the need, so the label shows the full need whatever is really
    // owned.
    if (_fakeFulness) have = need + 0.00001f;
    // The stock is capped at the need: with 5 needed, owning 3 shows 3 and owning 12 shows 5.
    label->SetText(LocalizationKeeper::Instance().LocalizeNumber(std::min(have, need)));
}

void KnowledgeBuyRuleSetter::Describe(engine::reflect::TypeBuilder<KnowledgeBuyRuleSetter>& type) {
    type.Base<ModificationBuyRuleSetter>();
}

// --- the list and the panel -----------------------------------------------------------------

bool LeadersListCreator::NeedProcessThisObject(const Item& item) {
    // Items of another type give null here and are left out of the list.
    auto* row = dynamic_cast<Modification*>(item.get());
    return row && Leaders::NeedProcessThisObject(*row);
}

void LeadersListCreator::PostprocessFoundItems(Items& items) {
    UIQueryPairListCreator::PostprocessFoundItems(items);
    // Rows with the same SortOrder stay in the order the base class left them in, because the sort
    // is stable. The casts are unchecked and rely on every item being a Modification, which is
    // what NeedProcessThisObject() tests.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return static_cast<Modification&>(*a).SortOrder < static_cast<Modification&>(*b).SortOrder;
    });
}

void LeadersListCreator::Describe(engine::reflect::TypeBuilder<LeadersListCreator>& type) {
    type.Base<UIQueryPairListCreator>();
}

void LeaderHintPanelController::FillData(const std::shared_ptr<Modification>& modification) {
    HintPanelController::FillData(modification);
    // The base class is called even for null, but the labels below are then left as they were.
    if (!modification) return;
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    LocalizedText::SetId(ModificatorNameLabel.Get(), modification->NameLocId);
    // The quote has no id of its own: a description id "x" leads to the quote id "quote_x".
    LocalizedText::SetId(QuoteDescriptionLabel.Get(), "quote_" + modification->DescriptionLocId);
    // This text serves just to decide whether the panel is shown. The label gets the id instead of
    // the finished string.
    const std::string description =
        modification->DescriptionLocId.empty() ? std::string() : texts.Localize(modification->DescriptionLocId);
    if (engine::Text* label = ModificatorDescriptionLabel.Get()) LocalizedText::SetId(label, modification->DescriptionLocId);
    // Hidden both when the row has no description id and when the id localizes to an empty text.
    if (engine::GameObject* panel = DescriptionPanel.Get()) panel->SetActive(!description.empty());
}

void LeaderHintPanelController::Describe(engine::reflect::TypeBuilder<LeaderHintPanelController>& type) {
    type.Base<HintPanelController>()
        .Field("QuoteDescriptionLabel", &LeaderHintPanelController::QuoteDescriptionLabel)
        .Field("DescriptionPanel", &LeaderHintPanelController::DescriptionPanel);
}

// --- the window -----------------------------------------------------------------------------

void LeadersWindow::Construct(engine::di::SignalBus& signalBus, std::vector<IHintPanelServices*> services,
                              std::vector<IRespecReports*> respecReports) {
    HintPanelWindow::Construct(signalBus, std::move(services));
    // The first report receiver is used. With none, the pointer is null and is passed on to
    // Leaders::DoRespec() like that.
    reports = respecReports.empty() ? nullptr : respecReports.front();
}

void LeadersWindow::Awake() {
    HintPanelWindow::Awake();
    // BuyButton is an image in spite of its name. The clickable button is looked up on the same
    // object and kept in buyButton, which differs by the first letter's case alone.
    if (engine::Image* image = BuyButton.Get()) {
        buyButton = engine::Handle<engine::Button>(image->GetGameObject().GetComponent<engine::Button>());
        if (engine::Button* button = buyButton.Get()) button->OnClick.AddListener([this] { Respec(); });
    }
}

int LeadersWindow::GetDiamondsCost() { return Leaders::GetDiamondsCost(); }

bool LeadersWindow::RespecAffordable() const {
    // Owning exactly the price is enough.
    return InventoryBridge::Instance().GetCountOf("diamond") >= static_cast<float>(GetDiamondsCost());
}

void LeadersWindow::UpdateView() {
    if (engine::Text* label = leadersCountLabel.Get())
        label->SetText(engine::text::Format("Titles: {0}", InventoryBridge::Instance().GetCountOf(titlesRes)));
    // Both icons are loaded just when they have no sprite, so a picture set beforehand stays and
    // later redraws do not load again.
    if (engine::Image* icon = leadersCountIcon.Get(); icon && !icon->GetSprite())
        icon->SetSprite(engine::Resources::Load<engine::Sprite>(_titlesMedIconPath));
    if (engine::Image* icon = RespecIcon.Get(); icon && !icon->GetSprite())
        icon->SetSprite(GameResourcesKeeper::Instance().GetSpriteById("diamond_ico", true));
    const bool affordable = RespecAffordable();
    for (auto& image : ToChangeColor)
        if (engine::Image* tinted = image.Get()) tinted->SetColor(affordable ? AvailableColor : UnavailableColor);
    if (engine::Image* image = BuyButton.Get()) {
        const auto& sprite = affordable ? ButtonAvailable : ButtonUnavailable;
        // An unset sprite leaves the present picture alone, and an equal one is not assigned
        // again.
        if (sprite && image->GetSprite() != sprite) image->SetSprite(sprite);
    }
    if (engine::Button* button = buyButton.Get()) button->SetInteractable(affordable);
    // The price line follows the diamonds in stock, not only the respecs.
    if (RespecPopup* popup = respecPopup.Get()) popup->UpdateView();
}

void LeadersWindow::Respec() {
    // The instance is asked for only once it has been set up; otherwise the scene is searched. If
    // that finds nothing either, the click has no effect.
    PopupsController* popups = PopupsController::isInstanceInited() ? PopupsController::Instance()
                                                                    : engine::FindObjectOfType<PopupsController>();
    // A prompt that is still open blocks another, so repeated clicks cannot stack prompts.
    if (!popups || _popup) return;
    auto* prompt = dynamic_cast<PromptPopup*>(
        popups->Show(PopupsController::Type::PromptPopup, InfoPopup::Data{"LEADERS", "\n Want to respec? \n"}));
    if (!prompt) return;
    _popup = engine::Handle<PromptPopup>(prompt);
    // The prompt may outlive the window, so its callback holds a handle and not this. An answer
    // that comes after the window is gone is dropped.
    engine::Handle<LeadersWindow> self(this);
    prompt->Clicked = [self](bool yes) {
        if (LeadersWindow* window = self.Get()) window->PopupOnClicked(yes);
    };
}

void LeadersWindow::PopupOnClicked(bool result) {
    if (PromptPopup* prompt = _popup.Get()) {
        // Cleared before closing, so that Close() cannot send a second answer through the same
        // callback.
        prompt->Clicked = nullptr;
        prompt->Close();
    }
    // Forgetting the prompt lets Respec() open a new one. It is done for a no as well as for a
    // yes.
    _popup = {};
    if (result) DoRespec();
}

bool LeadersWindow::DoRespec() {
    // The model pays the price and gives the titles back in one step; nothing
    // changes when the diamonds do not cover it.
    const bool done = Leaders::DoRespec(reports);
    // The redraw follows a refused respec too, so the window shows the current stock in either
    // case. The caller learns the outcome from the return value.
    if (RespecPopup* popup = respecPopup.Get()) popup->UpdateView();
    UpdateView();
    return done;
}

void LeadersWindow::Describe(engine::reflect::TypeBuilder<LeadersWindow>& type) {
    type.Base<HintPanelWindow>()
        .Field("leadersCountLabel", &LeadersWindow::leadersCountLabel)
        .Field("leadersCountIcon", &LeadersWindow::leadersCountIcon)
        .Field("RespecIcon", &LeadersWindow::RespecIcon)
        .Field("AvailableColor", &LeadersWindow::AvailableColor)
        .Field("UnavailableColor", &LeadersWindow::UnavailableColor)
        .Field("BuyButton", &LeadersWindow::BuyButton)
        .Field("ButtonAvailable", &LeadersWindow::ButtonAvailable)
        .Field("ButtonUnavailable", &LeadersWindow::ButtonUnavailable)
        .Field("ToChangeColor", &LeadersWindow::ToChangeColor)
        .Field("respecPopup", &LeadersWindow::respecPopup);
}

REGISTER_TEMPLATE_COMPONENT(RespecModificationBuyRuleSetter);
REGISTER_TEMPLATE_COMPONENT(RespecPopup);
REGISTER_TEMPLATE_COMPONENT(KnowledgeBuyRuleSetter);
REGISTER_TEMPLATE_COMPONENT(LeadersListCreator);
REGISTER_TEMPLATE_COMPONENT(LeaderHintPanelController);
REGISTER_TEMPLATE_COMPONENT(LeadersWindow);

void KeepLeadersClassesLinked() {
    // Takes the address of each Describe() in this file. A linker can leave out an object file of
    // a static library that nothing refers to, and the registrations above would go with it; a
    // reference to this function from elsewhere brings the file in. A new component class here
    // should be added to the list.
    [[maybe_unused]] static const auto leaders =
        std::make_tuple(&RespecModificationBuyRuleSetter::Describe, &RespecPopup::Describe,
                        &KnowledgeBuyRuleSetter::Describe, &LeadersListCreator::Describe,
                        &LeaderHintPanelController::Describe, &LeadersWindow::Describe);
}
