/*
 * Fills the detail and buy panel of one modification and runs its purchase. FillData is the hub:
 * it remembers the row and updates the text, effects, availability and boost strip from it, and an
 * added inventory item, a purchase or a boost tap leads back to it. The effects are split into
 * gains and spendings by the sign of their amount, and what is left in each part decides which
 * captions, sections and switches show. Listeners on the inventory live from OnEnable to
 * OnDisable, while those on the panel's own button and toggle are added in Start.
 */
#include "screens/panel/HintPanelController.h"

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/Template.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/UIQuery.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/Rule.h"
#include "framework/rules/RulesKeeper.h"
#include "screens/panel/IHintPanelServices.h"
#include "ui/lists/SelectedModificationHolder.h"
#include "ui/navigation/NavigationPanel.h"
#include "framework/localization/LocalizedText.h"

namespace {

using Effects = std::vector<std::shared_ptr<Effect>>;

bool RulesPass(const std::string& ruleId) { return RulesKeeper::Instance().CheckAllRules(ruleId); }

// The effects in the list are shared objects, so a caller that wants another amount for display
// has to change a copy, as UpdateEffects does through DisplayCopy.
const Effects& EffectsOf(const std::string& effectId) { return EffectsKeeper::Instance().GetAllById(effectId); }

// Lets UpdateEffects multiply an amount without changing the keeper's effect. RuleId, TargetEvent
// and Note are not carried over, so tests on those must read the original. The id is marked with a
// prefix: "grain" becomes "~grain".
std::shared_ptr<Effect> DisplayCopy(const Effect& effect) {
    auto copy = std::make_shared<Effect>();
    copy->Id = "~" + effect.Id;
    copy->DebugDescription = effect.DebugDescription;
    copy->TargetId = effect.TargetId;
    copy->TargetAttribute = effect.TargetAttribute;
    copy->TargetAmount = effect.TargetAmount;
    copy->ResultType = effect.ResultType;
    copy->DescriptionLocId = effect.DescriptionLocId;
    copy->ShowNote = effect.ShowNote;
    return copy;
}

// The player's health and attack multipliers, as the battles apply them.
float HealthBonus() { return InventoryBridge::Instance().GetCountOf("!hp") + 1; }
// Like HealthBonus, one plus the count: a count of 0 gives 1 and leaves an amount as it is, a
// count of 2 gives 3.
float PowerBonus() { return InventoryBridge::Instance().GetCountOf("!power") + 1; }

// Keeps the order and filters nothing, so whatever must not be shown has to be dropped before this
// call.
UIQueryResult ResultOf(const Effects& effects) {
    UIQueryResult result;
    for (const auto& effect : effects) result.Items.push_back(effect);
    return result;
}

}  // namespace

void ProductionAndConsumptionItem::Awake() {
    layoutGroup = GetGameObject().GetComponent<engine::LayoutGroup>();
    // The colours have to be read before SetColor first tints the captions, or ResetColor would
    // bring back the tint. A missing caption leaves its remembered colour empty.
    if (engine::Text* text = production.Get()) productionColor = text->GetColor();
    if (engine::Text* text = consumption.Get()) consumptionColor = text->GetColor();
}

void ProductionAndConsumptionItem::SetAvailability(bool isProduction, bool isConsumption) {
    if (engine::Text* text = production.Get()) {
        LocalizedText::SetId(text, productionLoc);
        text->SetEnabled(isProduction);
    }
    if (engine::Text* text = consumption.Get()) {
        LocalizedText::SetId(text, consumptionLoc);
        text->SetEnabled(isConsumption);
    }
    // The layout group works while at least one caption shows; (true, false) keeps it on, (false,
    // false) turns it off.
    if (engine::LayoutGroup* group = layoutGroup.Get()) group->SetEnabled(isProduction || isConsumption);
}

// Leaves the remembered colours alone, so the tint can be undone by ResetColor however often it is
// changed.
void ProductionAndConsumptionItem::SetColor(engine::Color color) {
    if (engine::Text* text = production.Get()) text->SetColor(color);
    if (engine::Text* text = consumption.Get()) text->SetColor(color);
}

void ProductionAndConsumptionItem::ResetColor() {
    // A caption without a remembered colour keeps the one it has.
    if (engine::Text* text = production.Get(); text && productionColor) text->SetColor(*productionColor);
    if (engine::Text* text = consumption.Get(); text && consumptionColor) text->SetColor(*consumptionColor);
}

void ProductionAndConsumptionItem::Describe(engine::reflect::TypeBuilder<ProductionAndConsumptionItem>& type) {
    // The layout group and the two remembered colours are not listed, because Awake fills them
    // from the live objects.
    type.Field("production", &ProductionAndConsumptionItem::production)
        .Field("consumption", &ProductionAndConsumptionItem::consumption)
        .Field("productionLoc", &ProductionAndConsumptionItem::productionLoc)
        .Field("consumptionLoc", &ProductionAndConsumptionItem::consumptionLoc);
}

void HintPanelController::Awake() {
    rectTransComponent = engine::RectTransform::Of(GetGameObject());
    // The topmost ancestor gives StretchByWidth its width. A panel without a parent is its own
    // root, and StretchByWidth then does nothing.
    engine::GameObject* root = &GetGameObject();
    while (root->Parent()) root = root->Parent();
    rootRectTransComponent = engine::RectTransform::Of(*root);
    // Separators that are already set are kept. Otherwise the images are picked by a name prefix:
    // "Separator" and "Separator2" match, "TopSeparator" does not.
    if (Separators.empty())
        for (engine::Image* image : GetGameObject().GetComponentsInChildren<engine::Image>(true))
            if (image->GetGameObject().Name().rfind("Separator", 0) == 0) Separators.emplace_back(image);
}

void HintPanelController::Start() {
    // UpdateActivationToggle sets the switch without notifying, so showing a row's state does not
    // arrive here as if the player had tapped.
    if (engine::Toggle* toggle = ActivationToggle.Get())
        toggleListener = toggle->OnValueChanged.AddListener([this](bool on) { ActivateClicked(on); });
    // OnBuy is virtual, so the tap reaches the override of a derived panel.
    if (engine::Button* button = _buyButton.Get()) buyListener = button->OnClick.AddListener([this] { OnBuy(); });
}

void HintPanelController::OnEnable() {
    // Stands before the guard so that the width is taken from the root again each time the panel
    // is enabled.
    StretchByWidth();
    // A second registration would overwrite the stored ids, and the first pair of listeners could
    // no longer be removed.
    if (listening) return;
    listening = true;
    addItemListener = InventoryBridge::Instance().OnAddItem().AddListener(
        [this](const std::shared_ptr<KeeperItem>& item) { UpdateView(item); });
    // The navigation panel is looked up when the event fires, not when the listener is added, so
    // it may appear or change in between; with none present the event is dropped.
    opensListener = OpensNewItems.AddListener([](const std::string& id) {
        if (NavigationPanel* tabs = NavigationPanel::Current()) tabs->OnOpensNewItems(id);
    });
}

void HintPanelController::OnDisable() {
    // Mirrors OnEnable: the stored ids are valid only while the flag is set.
    if (!listening) return;
    listening = false;
    InventoryBridge::Instance().OnAddItem().RemoveListener(addItemListener);
    OpensNewItems.RemoveListener(opensListener);
}

// Uses the services already set, or climbs from the parent upwards to the first holder that
// returns some. A holder that returns null is passed over and the climb goes on. A find is kept
// for later calls; a failed search is not, so the next call searches again. Callers must be ready
// for null.
IHintPanelServices* HintPanelController::services() {
    if (Services) return Services;
    for (engine::GameObject* at = GetGameObject().Parent(); at; at = at->Parent())
        for (int i = 0; i < at->ComponentCount(); ++i)
            if (auto* holder = dynamic_cast<IHintPanelServicesHolder*>(at->GetComponentAt(i)))
                if (IHintPanelServices* found = holder->HintPanelServices()) return Services = found;
    return nullptr;
}

// Reads the strip's own active flag. UpdateBoostPanel sets it for a running boost and also for one
// that is merely available, so true does not prove that a boost is running.
bool HintPanelController::BoostActive() const {
    engine::GameObject* strip = BoostPanel.Get();
    return strip && strip->ActiveSelf();
}

// The item itself does not matter: whichever was added, costs and rules may now come out
// differently, so the whole panel is filled again. Without a shown row there is nothing to
// refresh.
void HintPanelController::UpdateView(const std::shared_ptr<KeeperItem>& /*item*/) {
    if (_showedModification) FillData(_showedModification);
}

// The row and _isAlwaysShow are set first because the steps below read the flag. A null row clears
// both and returns early, which leaves the widgets with their previous content.
void HintPanelController::FillData(const std::shared_ptr<Modification>& modification) {
    _showedModification = modification;
    // Every row decides for itself: a row without a rule does not inherit the
    // previous row's raw-amount view.
    _isAlwaysShow = modification && modification->ShowDescriptionRuleId == "alwaysShow";
    if (modification) SelectedModificationHolder::Select(modification);
    // The text goes first, since its result tells UpdateEffects whether the description takes the
    // place of the gains list.
    const bool showText = UpdateText(modification);
    if (!modification) return;
    UpdateEffects(modification, showText);
    UpdateAvailability(modification);
    UpdateBoostPanel(modification);
}

// Returns true when the description is shown and the row does not ask for its effects beside it.
// False therefore means that the gains may be listed, not that the text is hidden.
bool HintPanelController::UpdateText(const std::shared_ptr<Modification>& row) {
    if (!row) return false;
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    LocalizedText::SetId(ModificatorNameLabel.Get(), row->NameLocId);
    UpdateSeparatorsLength(ModificatorNameLabel.Get());
    engine::Text* description = ModificatorDescriptionLabel.Get();
    if (!description) return false;
    // Three things hide the text before it is looked up: no description id, the "alwaysShow" rule
    // id, or a rule that fails. An empty rule id counts as passed and is not looked up.
    bool shown = !row->DescriptionLocId.empty() && !_isAlwaysShow &&
                 (row->ShowDescriptionRuleId.empty() || RulesPass(row->ShowDescriptionRuleId));
    if (shown) {
        std::string text = texts.LocalizeDesrLogic(row->DescriptionLocId);
        // An id that localizes to nothing hides the label as well, so no blank block is left.
        shown = !text.empty();
        description->SetText(std::move(text));
    }
    description->GetGameObject().SetActive(shown);
    // The label's holder is folded away with it, but not when that holder is the panel itself: a
    // row without a description would then switch off the whole panel.
    if (engine::GameObject* parent = description->GetGameObject().Parent(); parent && parent != &GetGameObject())
        parent->SetActive(shown);
    // The comparison is exact: "" and "FALSE" let the text replace the gains, while another value,
    // such as "TRUE" or "false", keeps the gains listed next to the text.
    return shown && (row->ForceShowEffects == "FALSE" || row->ForceShowEffects.empty());
}

// Drops empty entries and effects marked "NotShow". The dropped ones also bring no cost rule, as
// UpdateEffects builds the rules from this result.
std::vector<std::shared_ptr<Effect>> HintPanelController::GetOnceEffects(const std::shared_ptr<Modification>& row) {
    Effects once;
    for (const auto& effect : EffectsOf(row->ActivationEffectId))
        if (effect && effect->ShowNote != "NotShow") once.push_back(effect);
    return once;
}

// Collects the once and repeat effects, builds the cost rules from the once effects, sorts the
// visible effects into gains and spendings and then fills the lists, captions, switch, conditions
// and note from them.
void HintPanelController::UpdateEffects(const std::shared_ptr<Modification>& row, bool showText) {
    if (!row) return;
    const Effects onceEffects = GetOnceEffects(row);
    Effects repeatEffects;
    // The repeat effects belong to a second modification whose id has "!" in front: the row "mill"
    // looks up "!mill". If the keeper has none, the list stays empty and UpdateNote hides the
    // note.
    if (auto owned = ModificationsKeeper::Instance().GetById("!" + row->Id)) repeatEffects = EffectsOf(owned->ActivationEffectId);
    const auto buyRules = RulePostProcess(Rule::CreateRuleListFromRules(onceEffects));
    // Leaves before the first widget is touched, so a derived panel that returns null must fill or
    // hide these parts itself.
    if (!buyRules) return;

    if (auto* list = accumEffectLabelsList.Get()) list->ElementPrefab = EffectLabelPrefab;
    if (auto* list = spendEffectLabelsList.Get()) list->ElementPrefab = EffectLabelPrefab;

    Effects gains;
    Effects spendings;
    for (const auto& effect : onceEffects) {
        // The rule is tested on the original effect, because the display copy has no RuleId.
        if (!RulesPass(effect->RuleId)) continue;
        auto copy = DisplayCopy(*effect);
        // An effect on a resource that a cost rule already names is left out here, so it is not
        // listed twice. For a rule on "gold", an effect on "gold" with a TargetEvent is skipped;
        // without an event, or with the attribute "MaxCount", it stays.
        bool paidAsCondition = false;
        for (const auto& rule : *buyRules)
            if (rule && rule->ResourceId == effect->TargetId && effect->TargetAttribute != "MaxCount" &&
                !effect->TargetEvent.empty())
                paidAsCondition = true;
        if (paidAsCondition) continue;
        // Zero counts as a gain. Only gains on health and attack are multiplied: a health amount
        // of 10 with a "!hp" count of 2 becomes 10 * 3 = 30, while -10 stays -10.
        if (copy->TargetAmount >= 0) {
            if (copy->TargetId == "health") copy->TargetAmount *= HealthBonus();
            if (copy->TargetId == "attack") copy->TargetAmount *= PowerBonus();
            gains.push_back(copy);
        } else {
            spendings.push_back(copy);
        }
    }
    // These come straight from the keeper, so empty entries are tested for here. They are listed
    // as they are, without a copy and without the multipliers, so nothing may change them on the
    // way. In the always-show view their rules are not asked.
    for (const auto& effect : repeatEffects) {
        if (!effect || !(_isAlwaysShow || RulesPass(effect->RuleId))) continue;
        (effect->TargetAmount >= 0 ? gains : spendings).push_back(effect);
    }

    // Stays 0 when the description takes the place of the gains, which also turns off the
    // production caption unless the row is always shown.
    int gainRows = 0;
    if (auto* list = accumEffectLabelsList.Get(); list && !showText)
        gainRows = list->ProcessQueryResultSendItemsCount(ResultOf(gains), _isAlwaysShow);
    if (auto* list = spendEffectLabelsList.Get()) list->ProcessQueryResult(ResultOf(spendings), _isAlwaysShow);
    // Gains count by the rows the list reports, spendings by the effects collected. With the
    // description shown and one spending this is (false, true): only the consumption caption
    // appears.
    if (auto* captions = prodAndConsumptItem.Get())
        captions->SetAvailability(gainRows > 0 || _isAlwaysShow, !spendings.empty() || _isAlwaysShow);
    // An empty gains-and-spendings part would leave a gap in the panel.
    const bool anyEffectRow = gainRows > 0 || !spendings.empty() || _isAlwaysShow;
    if (engine::GameObject* section = effectsSection.Get()) section->SetActive(anyEffectRow);
    if (auto* captions = prodAndConsumptItem.Get()) captions->GetGameObject().SetActive(anyEffectRow);
    // Needs the finished spendings: a row that spends nothing normally has no switch.
    UpdateActivationToggle(row, spendings);
    UpdateBuyRules(&*buyRules);
    // With the description shown the gains were not sent above; an empty result goes out instead,
    // so that the list does not keep the rows of the modification shown before.
    if (auto* list = accumEffectLabelsList.Get(); list && showText) list->ProcessQueryResult(UIQueryResult{}, _isAlwaysShow);
    UpdateNote(repeatEffects);
}

void HintPanelController::SetListsActive(bool active) {
    if (auto* list = BuyRulesList.Get()) list->SetListActive(active);
    if (auto* list = accumEffectLabelsList.Get()) list->SetListActive(active);
    if (auto* list = spendEffectLabelsList.Get()) list->SetListActive(active);
}

void HintPanelController::UpdateActivationToggle(const std::shared_ptr<Modification>& row, const Effects& spendings) {
    const std::string owned = "!" + row->Id;
    // A Jobs row takes its look from the keeper and returns before the switch, which is neither
    // shown nor hidden here.
    if (row->ModificationType == "Jobs") {
        SetListsActive(InventoryKeeper::Instance().IsActive(owned));
        return;
    }
    engine::Toggle* toggle = ActivationToggle.Get();
    if (!toggle) return;
    // The switch needs an owned row and a reason to turn it off. With a count of 1 and no
    // spendings it is hidden, unless one of the two flags is set; with a count of 0 it is hidden
    // whatever the flags say.
    if (InventoryBridge::Instance().GetCountOf(owned) <= 0 ||
        (spendings.empty() && !ActivationToggleShouldBeActive && !_isAlwaysShow)) {
        toggle->GetGameObject().SetActive(false);
        // The panel is shared by the cells of a pack: a row without a switch
        // must not keep the off look of the producer shown before it.
        SetListsActive(true);
        return;
    }
    toggle->GetGameObject().SetActive(true);
    const bool active = InventoryBridge::Instance().IsActive(owned);
    // A notifying setter would run ActivateClicked and write the state just read back into the
    // inventory.
    if (toggle->IsOn() != active) toggle->SetIsOnWithoutNotify(active);
    SetListsActive(active);
}

void HintPanelController::UpdateBuyRules(const std::vector<std::shared_ptr<Rule>>* rules) {
    ModificationBuyRulesList* list = BuyRulesList.Get();
    if (!list) return;
    list->ElementPrefab = BuyRulePrefab;
    // Empty entries and rules with an amount of 0 are left out. A null list still sends an empty
    // result, so the conditions of the previous row do not stay.
    UIQueryResult result;
    if (rules)
        for (const auto& rule : *rules)
            if (rule && rule->Amount != 0) result.Items.push_back(rule);
    list->ProcessQueryResult(result);
}

void HintPanelController::UpdateNote(const Effects& repeatEffects) {
    engine::RectTransform* note = Note.Get();
    if (!note) return;
    if (repeatEffects.empty()) {
        note->GetGameObject().SetActive(false);
        return;
    }
    // Moved behind its siblings each time, so it stays last even if others were added since.
    note->GetGameObject().SetAsLastSibling();
    std::string noteId;
    // Stops at the first note that has a text. With the notes "", "a" (no text) and "b" (with
    // text), noteId ends as "b". If none has a text, the last id that is not empty remains and the
    // note is hidden below.
    for (const auto& effect : repeatEffects) {
        if (!effect || effect->Note.empty()) continue;
        noteId = effect->Note;
        if (!LocalizationKeeper::Instance().Localize(noteId).empty()) break;
    }
    const std::string text = noteId.empty() ? std::string() : LocalizationKeeper::Instance().Localize(noteId);
    if (engine::Text* label = NoteText.Get()) LocalizedText::SetId(label, noteId);
    // Visibility follows the localized text, not the id, so an id without a text shows no empty
    // note.
    note->GetGameObject().SetActive(!text.empty());
}

void HintPanelController::UpdateAvailability(const std::shared_ptr<Modification>& row) {
    if (!row) return;
    // Asked once, so that the background, button, separators and captions cannot disagree about
    // the same row.
    const bool can = row->CanUse();
    if (engine::Image* back = _buyRulesPanelBack.Get()) back->SetColor(can ? _canAffordPanelBackColor : _cannotAffordPanelBackColor);
    // The label is coloured only together with the button's background; without that image it
    // keeps its colour.
    if (engine::Image* back = _buyBtnBack.Get()) {
        back->SetSprite(can ? _canAffordBuyBtnSprite : _cannotAffordBuyBtnSprite);
        if (engine::Text* label = _buyBtnText.Get()) label->SetColor(can ? engine::Color::White() : _cannotAffordBtnLabelColor);
    }
    for (auto& separator : Separators)
        if (engine::Image* image = separator.Get()) image->SetColor(can ? SeparatorColor : _cannotAffordBtnLabelColor);
    // The cost background's pale tint cannot be read as text on parchment: an
    // affordable row keeps the captions' own colours.
    if (auto* captions = prodAndConsumptItem.Get()) {
        if (can)
            captions->ResetColor();
        else
            captions->SetColor(_cannotAffordBtnLabelColor);
    }
}

void HintPanelController::UpdateBoostPanel(const std::shared_ptr<Modification>& row) {
    engine::GameObject* strip = BoostPanel.Get();
    if (!strip) return;
    // Both questions get the same moment, so a boost that ends just now cannot be judged by two
    // different times.
    const engine::DateTime now = engine::Time::Current().Now();
    const bool active = row->IsBoostActive(now);
    strip->SetActive(active || row->IsBoostAvailable(now));
    // The strip may carry several components; those that implement IBoostStrip are told whether to
    // show the running boost or the offer.
    for (int i = 0; i < strip->ComponentCount(); ++i)
        if (auto* view = dynamic_cast<IBoostStrip*>(strip->GetComponentAt(i))) view->SetBoostActive(active, row);
}

void HintPanelController::OnBuy() {
    // A copy of its own keeps this row in hand through the whole purchase, even if a listener
    // fills the panel with something else meanwhile.
    std::shared_ptr<Modification> row = _showedModification;
    if (!row) return;
    const bool isBonusCall = row->ModificationType == "Legacy";
    InventoryBridge::Instance().CheckLeaderMaxCountBonus(row->Id, 1);
    const bool success = row->TryDoEffect(isBonusCall);
    if (success && buyButtonAnim) {
        engine::Debug::Log("GetUnlocks: " + row->Id);
        OpensNewItems.Invoke({}, row->Id);
        AddPurchaseEvent(*row);
        buyButtonAnim->SetTrigger("Buy");
        if (BuyItemSetter) BuyItemSetter->BuySuccess();
        InventoryBridge::Instance().CheckCompletedQuests();
        if (IHintPanelServices* s = services()) s->PlayPurchaseSound(row->ModificationType);
        engine::Debug::Log("Hint.BuySuccess.");
    }
    // A row that cannot be activated any more gives way to the first entry with the same id that
    // can. After buying level 1 of [1, 2, 3], level 1 fails and level 2 is shown. If none can, the
    // row itself stays.
    if (!row->CanActivate()) {
        // Only a purchase that went through counts the technology; a tap on a
        // finished one just shows it again.
        if (row->ModificationType == "Tech")
            if (IHintPanelServices* s = services()) s->ShowNewTechnology(row, success);
        for (const auto& level : ModificationsKeeper::Instance().GetAllById(row->Id))
            if (level && level->CanActivate()) {
                row = level;
                break;
            }
    }
    // Runs after a failed purchase too. The result is announced last, when the panel already shows
    // the new state.
    FillData(row);
    ShowBuyResult.Invoke({}, success);
}

// Unlike OnBuy it neither records the purchase nor fills the panel again; a caller that wants
// either has to do it itself.
void HintPanelController::ShowPurchaseDone(const Modification& row, const char* logLine) {
    if (buyButtonAnim) buyButtonAnim->SetTrigger("Buy");
    if (BuyItemSetter) BuyItemSetter->BuySuccess();
    IHintPanelServices* s = services();
    if (s) s->PlayPurchaseSound(row.ModificationType);
    OpensNewItems.Invoke({}, row.Id);
    engine::Debug::Log(logLine);
    // Asked last, so that the request follows whatever the OpensNewItems listeners changed.
    if (s) s->RequestSave();
}

void HintPanelController::AddPurchaseEvent(const Modification& row) {
    const std::string& type = row.ModificationType;
    // Other types are left out of the record without a message.
    if (type != "Building" && type != "Facilities" && type != "Tech") return;
    if (IHintPanelServices* s = services()) s->RecordPurchase(type, row.Id);
}

void HintPanelController::OnBoost() {
    IHintPanelServices* s = services();
    if (s) s->PlayClickSound();
    if (s && _showedModification) s->ShowBoostOffer(_showedModification);
    // Filled again even without services or a row; FillData accepts null.
    FillData(_showedModification);
}

void HintPanelController::ActivateClicked(bool active) {
    // Changing the inventory can set off another toggle event. A call that arrives while the first
    // is still at work is dropped, so the change does not run in circles.
    if (_isActivationProcessing || !_showedModification) return;
    _isActivationProcessing = true;
    InventoryBridge::Instance().SetActive(_showedModification->Id, active);
    _isActivationProcessing = false;
}

void HintPanelController::StretchByWidth() {
    engine::RectTransform* own = rectTransComponent.Get();
    engine::RectTransform* root = rootRectTransComponent.Get();
    // Without both rectangles, or when the panel is its own root, there is nothing to fit to.
    if (!own || !root || own == root) return;
    own->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, root->GetRect().width);
    engine::Vector3 position = own->AnchoredPosition3D();
    // Only x is cleared; y and z keep the place the panel was given under its cell.
    position.x = 0;
    own->SetAnchoredPosition3D(position);
}

void HintPanelController::Describe(engine::reflect::TypeBuilder<HintPanelController>& type) {
    // Separators is not listed, which is why Awake looks for them among the children when the list
    // is empty.
    type.Field("ModificatorNameLabel", &HintPanelController::ModificatorNameLabel)
        .Field("ModificatorDescriptionLabel", &HintPanelController::ModificatorDescriptionLabel)
        .Field("accumEffectLabelsList", &HintPanelController::accumEffectLabelsList)
        .Field("spendEffectLabelsList", &HintPanelController::spendEffectLabelsList)
        .Field("BuyRulesList", &HintPanelController::BuyRulesList)
        .Field("BoostPanel", &HintPanelController::BoostPanel)
        .Field("ActivationToggle", &HintPanelController::ActivationToggle)
        .Field("ActivationToggleShouldBeActive", &HintPanelController::ActivationToggleShouldBeActive)
        .Field("EffectLabelPrefab", &HintPanelController::EffectLabelPrefab)
        .Field("BuyRulePrefab", &HintPanelController::BuyRulePrefab)
        .Field("Note", &HintPanelController::Note)
        .Field("NoteText", &HintPanelController::NoteText)
        .Field("prodAndConsumptItem", &HintPanelController::prodAndConsumptItem)
        .Field("effectsSection", &HintPanelController::effectsSection)
        .Field("buyButtonAnim", &HintPanelController::buyButtonAnim)
        .Field("_buyRulesPanelBack", &HintPanelController::_buyRulesPanelBack)
        .Field("_buyBtnBack", &HintPanelController::_buyBtnBack)
        .Field("_buyBtnText", &HintPanelController::_buyBtnText)
        .Field("_buyButton", &HintPanelController::_buyButton)
        .Field("_cannotAffordBtnLabelColor", &HintPanelController::_cannotAffordBtnLabelColor)
        .Field("_canAffordPanelBackColor", &HintPanelController::_canAffordPanelBackColor)
        .Field("_cannotAffordPanelBackColor", &HintPanelController::_cannotAffordPanelBackColor)
        .Field("_canAffordBuyBtnSprite", &HintPanelController::_canAffordBuyBtnSprite)
        .Field("_cannotAffordBuyBtnSprite", &HintPanelController::_cannotAffordBuyBtnSprite);
}

REGISTER_TEMPLATE_COMPONENT(ProductionAndConsumptionItem);
REGISTER_TEMPLATE_COMPONENT(HintPanelController);
