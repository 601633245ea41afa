/*
 * Trades the player's progress for legacy and shows what is owned and for sale. Construct brings
 * in the collaborators, Awake hooks the button, and OnEnable decides whether it can be pressed. A
 * press builds an ExploreNewContinent and opens a prompt whose two callbacks lead back into the
 * window, and both answers end in Unsubscribe. The list creator and the cost line below share no
 * state with the window: one filters rows, the other writes a price.
 */
#include "screens/legacy/LegacyWindow.h"

#include <algorithm>
#include <cmath>

#include "economy/heirlooms/HeirloomRepository.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/legacy/ExploreNewContinent.h"
#include "economy/modifications/Modification.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/di/SignalBus.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Format.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/Rule.h"
#include "framework/services/Cheats.h"
#include "ui/popups/InfoPopup.h"
#include "ui/popups/PopupsController.h"
#include "ui/root/IUiSound.h"

namespace {

// An empty list becomes null, so a missing collaborator is a pointer that can be tested instead of
// an undefined front().
template <typename T>
T* FirstOf(const std::vector<T*>& all) {
    return all.empty() ? nullptr : all.front();
}

}  // namespace

void LegacyWindow::Construct(engine::di::SignalBus& signalBus, std::vector<HeirloomRepository*> heirlooms,
                             std::vector<ILegacySession*> sessions, std::vector<IUiSound*> sounds,
                             std::vector<IHintPanelServices*> services) {
    HintPanelWindow::Construct(signalBus, std::move(services));
    heirloomRepository = FirstOf(heirlooms);
    session = FirstOf(sessions);
    sound = FirstOf(sounds);
    // Loaded once, since Update hands the same sprite over again and again. The path is read at
    // this moment, so another value must be in the field before Construct runs.
    _iconLegacy = engine::Resources::Load<engine::Sprite>(_legacyMedIconPath);
}

void LegacyWindow::Awake() {
    HintPanelWindow::Awake();
    // Hooked here and not in OnEnable, which would add one more listener at each showing and open
    // several prompts for one press.
    if (engine::Button* button = PrestigeButton.Get()) button->OnClick.AddListener([this] { OnPrestigePressed(); });
}

void LegacyWindow::OnEnable() {
    HintPanelWindow::OnEnable();
    // Looked at only here: docks built while the window is open count from its next showing.
    SetGateOpen(InventoryBridge::Instance().GetCountOf("!docks") > 0 || Cheats::FreePurchases());
}

// A closed gate leaves the button visible at half alpha. The button and the group are tested
// apart, so a template may lack either.
void LegacyWindow::SetGateOpen(bool open) {
    if (engine::Button* button = PrestigeButton.Get()) button->SetEnabled(open);
    if (engine::CanvasGroup* group = _canvasGroupPrestigeButton.Get()) group->SetAlpha(open ? 1.0f : 0.5f);
}

std::string LegacyWindow::LegacyText() {
    return "Legacy " + LocalizationKeeper::Instance().LocalizeNumber(InventoryBridge::Instance().GetCountOf("legacy"));
}

// Polls the stock instead of listening to it, so legacy gained or spent while the tab is open
// shows without a signal.
void LegacyWindow::Update() {
    if (TabInfoLabel* label = LegacyAmount.Get()) label->Set(_iconLegacy, LegacyText());
}

void LegacyWindow::OnPrestigePressed() {
    // Kept in a member because the answer comes later: PopupOnClicked runs the same object whose
    // amount is quoted in the prompt.
    _explore = std::make_unique<ExploreNewContinent>(session);
    const float legacy = _explore->GetLegacyCount();
    if (sound) sound->PlayDefaultSound();
    PopupsController* popups = engine::FindObjectOfType<PopupsController>();
    if (!popups) return;
    const std::string text =
        "\n Want to reset progress and get " + LocalizationKeeper::Instance().LocalizeNumber(legacy) + " legacy?\n";
    auto* prompt = dynamic_cast<PromptOrBuyPopup*>(
        popups->Show(PopupsController::Type::PromptOrBuyPopup, InfoPopup::Data{"LEGACY", text}));
    // Without a prompt of the expected type there is nothing to subscribe to, and the press ends
    // here with no progress touched.
    if (!prompt) return;
    _popup = prompt;
    prompt->Clicked = [this](bool result) { PopupOnClicked(result); };
    prompt->BuyForDiamonds = [this] { OnBuyForDiamonds(); };
}

// A refusal, or a missing bus or repository, skips the restart but still lets go of the prompt.
void LegacyWindow::PopupOnClicked(bool result) {
    if (result && _explore && SignalBus && heirloomRepository) _explore->Explore(*SignalBus, *heirloomRepository);
    Unsubscribe();
}

void LegacyWindow::OnBuyForDiamonds() {
    // Works on a temporary of its own; the object held in _explore belongs to the restart answer
    // and is not run here.
    ExploreNewContinent(session).AddLegacyWithoutRestart();
    Unsubscribe();
}

// Copes with a prompt that is already gone. Afterwards Prompt() gives null, and the callbacks,
// which hold a bare pointer to this window, are cleared.
void LegacyWindow::Unsubscribe() {
    if (PromptOrBuyPopup* prompt = _popup.Get()) {
        prompt->Clicked = nullptr;
        prompt->BuyForDiamonds = nullptr;
    }
    _popup = nullptr;
}

void LegacyWindow::Describe(engine::reflect::TypeBuilder<LegacyWindow>& type) {
    type.Base<HintPanelWindow>()
        .Field("LegacyAmount", &LegacyWindow::LegacyAmount)
        .Field("PrestigeButton", &LegacyWindow::PrestigeButton)
        .Field("_canvasGroupPrestigeButton", &LegacyWindow::_canvasGroupPrestigeButton)
        .Field("_legacyMedIconPath", &LegacyWindow::_legacyMedIconPath);
}

REGISTER_TEMPLATE_COMPONENT(LegacyWindow);

bool LegacyListCreator::NeedProcessThisObject(const Item& item) {
    // An item that is no Modification casts to null and is left out.
    auto* row = dynamic_cast<Modification*>(item.get());
    return row && row->ModificationType == "Legacy" && row->CanActivate();
}

void LegacyListCreator::Describe(engine::reflect::TypeBuilder<LegacyListCreator>& type) {
    type.Base<UIQueryPairListCreator>();
}

REGISTER_TEMPLATE_COMPONENT(LegacyListCreator);

void LegacyModificationBuyRuleSetter::SetCount() {
    engine::Text* label = CountLabel.Get();
    if (!_rule || !label) return;
    InventoryBridge& inventory = InventoryBridge::Instance();
    const std::string& id = _rule->ResourceId;
    const float need = std::fabs(_rule->Amount);
    float have = inventory.GetCountOf(id);
    if (_fakeFulness) have = need + 0.00001f;
    // Legacy is spent whole: a part of one still costs one.
    const float shown = std::ceil(need);
    // A maximum of 0 or less counts as no limit. Red is picked when a positive maximum is below
    // the price, such as 2 against 3, since saving up could not reach it.
    const float max = inventory.GetMaxCountOf(id);
    const std::string format = (have < shown ? _countNotEnoughLabelFormat() : _countLabelFormat()) +
                               (shown > max && max > 0 ? _countMaxNotEnoughLabelFormat() : _countMaxlabelFormat());
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    // The owned figure stops at the price, so 50 owned against 3 reads 3.
    label->SetText(engine::text::Format(format, texts.LocalizeNumber(std::trunc(std::min(have, shown))),
                                        texts.LocalizeNumber(shown)));
}

void LegacyModificationBuyRuleSetter::Describe(engine::reflect::TypeBuilder<LegacyModificationBuyRuleSetter>& type) {
    type.Base<ModificationBuyRuleSetter>();
}

REGISTER_TEMPLATE_COMPONENT(LegacyModificationBuyRuleSetter);
