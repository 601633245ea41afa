/*
 * Runs the technology screen, from the tabs and their counts to the lists, the cells and the panel
 * of a technology tree. Throughout, a technology is owned when the inventory holds its id with a
 * '!' in front. The list creators pick and sort the rows, and each cell shows one row as
 * purchased, affordable or out of reach. Cells share one static event, through which a deselection
 * fades the highlight of every enabled cell. The tree panel remembers the tree and the knowledge
 * held before a purchase, and turns them into a reward when the purchase reports success.
 */
#include "screens/technologies/TechnologiesWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Clock.h"
#include "engine/di/Container.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/Rule.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/session/App.h"
#include "framework/signals/LocalizationSignals.h"

namespace {

using Item = std::shared_ptr<KeeperItem>;

// The casts are unchecked, so each item must be a non-null Modification; the filters below accept
// only such rows. The sort is stable, so rows with equal SortOrder keep the order they were found
// in.
void SortByOrder(std::vector<Item>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return static_cast<Modification&>(*a).SortOrder < static_cast<Modification&>(*b).SortOrder;
    });
}

bool Owned(const Modification& row) { return InventoryBridge::Instance().GetCountOf("!" + row.Id) > 0; }

engine::Color WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

}  // namespace

// --- the window and its tabs ------------------------------------------------------

void TechnologiesWindowTab::SetCountData(const std::string& text, bool showBack) {
    if (engine::Text* label = _countValue.Get()) label->SetText(text);
    if (engine::Image* back = _countBackImage.Get()) back->GetGameObject().SetActive(showBack);
}

void TechnologiesWindowTab::Describe(engine::reflect::TypeBuilder<TechnologiesWindowTab>& type) {
    type.Base<ModificationWindowTab>()
        .Field("_countBackImage", &TechnologiesWindowTab::_countBackImage)
        .Field("_countValue", &TechnologiesWindowTab::_countValue)
        .Field("_page", &TechnologiesWindowTab::_page);
}

void TechnologiesWindow::Start() {
    for (int i = 0; i < static_cast<int>(_tabs.size()); ++i) {
        ModificationWindowTab* tab = _tabs[i].Get();
        if (!tab) continue;
        // The index is captured by value, so each button keeps its own tab number. Empty slots are
        // skipped without shifting the numbers of the tabs after them.
        if (auto* button = tab->GetGameObject().GetComponent<engine::Button>())
            button->OnClick.AddListener([this, i] { SelectTab(i); });
    }
    // Fills the counts at once; otherwise they would stay blank until Update reaches its fourth
    // frame.
    RefreshCounts();
}

void TechnologiesWindow::Update() {
    // Every fourth frame is soon enough for two small numbers.
    if (++framesToCount < 4) return;
    framesToCount = 0;
    RefreshCounts();
}

void TechnologiesWindow::SelectTab(int id) {
    // A bad index or an empty slot leaves the current tab, its page and the hint untouched.
    if (id < 0 || id >= static_cast<int>(_tabs.size()) || !_tabs[id]) return;
    TabbedWindowBase::SelectTab(id);
    selectedTab = id;
    // Goes through all the tabs, not just the old and new ones, so exactly the pages of the other
    // tabs are switched off. Tabs of another class are passed over.
    for (int i = 0; i < static_cast<int>(_tabs.size()); ++i)
        if (auto* tab = dynamic_cast<TechnologiesWindowTab*>(_tabs[i].Get())) {
            // A tab never selected yet still shows both looks.
            tab->SetSelectionState(i == id);
            if (engine::GameObject* page = tab->_page.Get()) page->SetActive(i == id);
        }
    if (TechnologiesHint* hint = _hint.Get())
        hint->Init(engine::text::Format("Tab id={0}", id), engine::text::Format("Description for id={0}", id),
                   engine::text::Format("Description 2 for id={0}", id));
}

// Ownership is tested before CanActivate, so a row adds to one count at most, and a technology
// that is neither owned nor ready adds to none.
void TechnologiesWindow::RefreshCounts() {
    int researchable = 0;
    int learned = 0;
    for (const auto& row : ModificationsKeeper::Instance().GetByModificationType("Tech")) {
        if (!row) continue;
        if (Owned(*row))
            ++learned;
        else if (row->CanActivate())
            ++researchable;
    }
    // The position here is the tab index: the first tab shows what can be researched, the second
    // what has been learned. Tabs after these two get no count, and a zero hides the count's
    // background.
    const int counts[] = {researchable, learned};
    for (int i = 0; i < 2 && i < static_cast<int>(_tabs.size()); ++i)
        if (auto* tab = dynamic_cast<TechnologiesWindowTab*>(_tabs[i].Get()))
            tab->SetCountData(std::to_string(counts[i]), counts[i] > 0);
}

void TechnologiesWindow::Describe(engine::reflect::TypeBuilder<TechnologiesWindow>& type) {
    type.Base<TabbedWindowBase>().Field("_hint", &TechnologiesWindow::_hint);
}

// --- lists ----------------------------------------------------------------------------

bool TechQueryPairListCreator::NeedProcessThisObject(const Item& item) {
    // The cast gives null both for an empty item and for one that is not a Modification, so either
    // is rejected.
    auto* row = dynamic_cast<Modification*>(item.get());
    return row && row->CanActivate();
}

void TechQueryPairListCreator::PostprocessFoundItems(Items& items) {
    // The base class goes first, so that the order set here is the final one whatever it does to
    // the list.
    UIQueryPairListCreator::PostprocessFoundItems(items);
    SortByOrder(items);
}

void TechQueryPairListCreator::Describe(engine::reflect::TypeBuilder<TechQueryPairListCreator>& type) {
    type.Base<UIQueryPairListCreator>();
}

void TechTreeQueryPairListCreator::Describe(engine::reflect::TypeBuilder<TechTreeQueryPairListCreator>& type) {
    type.Base<TechQueryPairListCreator>();
}

// Accepts a row by ownership alone; CanActivate plays no part for technologies already learned.
bool LearnedTechListCreator::NeedProcessThisObject(const Item& item) {
    auto* row = dynamic_cast<Modification*>(item.get());
    return row && Owned(*row);
}

void LearnedTechListCreator::Describe(engine::reflect::TypeBuilder<LearnedTechListCreator>& type) {
    type.Base<TechQueryPairListCreator>();
}

// --- the technology cell --------------------------------------------------------------

KeeperEvent<>& TechSetter::SetterSelected() {
    // One event serves all the cells. Being a local static, it is created on first use, so no cell
    // can reach it too early.
    static KeeperEvent<> event;
    return event;
}

void TechSetter::Awake() {
    UIQuerryBaseObjectSetter::Awake();
    // A cell can wake without a running app, for instance when built on its own; it then does not
    // follow language changes. The callback captures this, so the subscription is kept in a scoped
    // member tied to the cell's lifetime.
    if (App::isInstanceInited())
        if (engine::di::SignalBus* bus = App::Instance()->GetSignalBus())
            languageSubscription = engine::di::ScopedSignalSubscription(
                bus->Subscribe<LocalizationSignals::LanguageChanged>([this] {
                    // A language change may arrive before UpdateData has given the cell a row.
                    if (engine::Text* name = techName.Get(); name && _currModification)
                        name->SetText(LocalizationKeeper::Instance().Localize(_currModification->NameLocId));
                }));
}

// Every cell starts with its highlight hidden and listens for the shared event. The listening flag
// keeps the listener single, since a second one would overwrite the handle needed to remove the
// first.
void TechSetter::OnEnable() {
    SetOpenAlpha(0);
    fading = false;
    if (listening) return;
    listening = true;
    selectedListener = SetterSelected().AddListener([this] { FadeTo(0); });
}

void TechSetter::OnDisable() {
    // Update may not run again before the cell is hidden, so the highlight is cleared at once
    // instead of faded.
    SetOpenAlpha(0);
    fading = false;
    if (!listening) return;
    listening = false;
    SetterSelected().RemoveListener(selectedListener);
}

// The first row fixes the cell's identity: its stored row, its owned id and its object name. Later
// calls refresh the name text and the state but keep that identity. An item that is not a
// Modification is ignored.
void TechSetter::UpdateData(const std::shared_ptr<KeeperItem>& item) {
    auto row = std::dynamic_pointer_cast<Modification>(item);
    if (!row) return;
    if (!_currModification) {
        _currentObject = item;
        _currModification = row;
        // rfind with position 0 tests for a leading '!' only. "Law" becomes "!Law", while "!Law"
        // is kept as it is.
        _currModificationIdWithExclamation = row->Id.rfind('!', 0) == 0 ? row->Id : "!" + row->Id;
        // Named after its row, so a scripted play can reach it.
        GetGameObject().SetName(row->Id);
    }
    // The icon is loaded only while the image has none, so a repeated update does not look it up
    // again.
    if (engine::Image* icon = iconView.Get(); icon && !icon->GetSprite())
        icon->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(row->IconId, true, false, row->ModificationType));
    if (engine::Text* name = techName.Get()) name->SetText(LocalizationKeeper::Instance().Localize(row->NameLocId));
    InventoryBridge& inventory = InventoryBridge::Instance();
    // Holding the technology is not enough, it must also be active. One that is held but inactive
    // is shown by whether it can be used.
    if (inventory.GetCountOf(_currModificationIdWithExclamation) > 0 &&
        inventory.isPresentAndActive(_currModificationIdWithExclamation))
        SetState(State::Purchased);
    else
        SetState(row->CanUse() ? State::CanAfford : State::CannotAfford);
}

// Works out the colors first and applies them afterwards. An unknown value is logged and returns
// before state or any of the views change.
void TechSetter::SetState(State value) {
    engine::Color icon = engine::Color::White();
    engine::Color name = engine::Color::White();
    engine::Color back = engine::Color::White();
    bool plus = false;
    switch (value) {
        case State::CannotAfford:
            icon = name = cannotAffordColor;
            break;
        case State::CanAfford:
            plus = true;
            break;
        case State::Purchased:
            icon = back = purchasedBacksColor;
            name = purchasedTextColor;
            if (engine::GameObject* marker = firstTimeAnim.Get()) marker->SetActive(false);
            break;
        default:
            engine::Debug::LogError("State " + std::to_string(static_cast<int>(value)) + " does not exist");
            return;
    }
    state = value;
    if (engine::Image* image = plusIcon.Get()) image->GetGameObject().SetActive(plus);
    if (engine::Image* image = iconView.Get()) image->SetColor(icon);
    if (engine::Text* text = techName.Get()) {
        text->SetEnabled(true);
        text->SetColor(name);
    }
    if (engine::Image* image = background.Get()) image->SetColor(back);
    // This image's alpha belongs to the fade. Taking the new color but keeping the alpha lets a
    // state change in mid-fade, say at 0.4, go on from 0.4.
    if (engine::Image* image = openTechBackground.Get()) image->SetColor(WithAlpha(back, image->GetColor().a));
}

// Selecting fades in this cell alone, while deselecting fires the shared event and fades out all
// enabled cells. The old cell must therefore be deselected before the new one is selected, or the
// new highlight would be given the target 0 as well.
void TechSetter::Selected(bool isSelected) {
    if (isSelected) {
        if (!GetGameObject().ActiveInHierarchy()) return;
        StopAllCoroutines();
        FadeTo(1);
        return;
    }
    SetterSelected().Invoke({});
}

// Only stores the target; Update does the moving. A new call in mid-fade turns the highlight
// around from its present alpha.
void TechSetter::FadeTo(float alpha) {
    fadeTarget = alpha;
    fading = true;
}

void TechSetter::SetOpenAlpha(float alpha) {
    if (engine::Image* image = openTechBackground.Get()) image->SetColor(WithAlpha(image->GetColor(), alpha));
}

void TechSetter::Update() {
    if (!fading) return;
    engine::Image* image = openTechBackground.Get();
    if (!image) {
        fading = false;
        return;
    }
    const float alpha = image->GetColor().a;
    // Moves by a time-based step, clamped so it cannot pass the target, and snaps once within 0.1.
    // With a step of 0.4 towards 1, the alpha goes 0, 0.4, 0.8, 1, and the next frame ends the
    // fade; from 0.95 it jumps to 1 directly.
    if (std::fabs(alpha - fadeTarget) > 0.1f) {
        const float step = animSpeed * engine::Time::DeltaTime();
        SetOpenAlpha(alpha < fadeTarget ? std::min(fadeTarget, alpha + step) : std::max(fadeTarget, alpha - step));
        return;
    }
    SetOpenAlpha(fadeTarget);
    fading = false;
}

void TechSetter::Describe(engine::reflect::TypeBuilder<TechSetter>& type) {
    type.Base<UIQuerryBaseObjectSetter>()
        .Field("background", &TechSetter::background)
        .Field("openTechBackground", &TechSetter::openTechBackground)
        .Field("plusIcon", &TechSetter::plusIcon)
        .Field("iconView", &TechSetter::iconView)
        .Field("techName", &TechSetter::techName)
        .Field("cannotAffordColor", &TechSetter::cannotAffordColor)
        .Field("purchasedTextColor", &TechSetter::purchasedTextColor)
        .Field("purchasedBacksColor", &TechSetter::purchasedBacksColor);
}

// --- the tree cell --------------------------------------------------------------------

void TechTreeSetter::OnEnable() {
    BuildingSetter::OnEnable();
    // Set after the base class's OnEnable so that these values win: the selected background stays
    // enabled and is not switched with the selection.
    ShouldSwitchSelectedBackState = false;
    if (engine::Image* image = selectedBack.Get()) image->SetEnabled(true);
}

void TechTreeSetter::FirstTimeShow(bool show) {
    BuildingSetter::FirstTimeShow(show);
    // The button needs to know about a first showing too, so the flag follows show in both
    // directions.
    if (OpenTechHintCellButton* button = openTechButton.Get()) button->NeedAdditionalSetup = show;
}

void TechTreeSetter::Describe(engine::reflect::TypeBuilder<TechTreeSetter>& type) {
    type.Base<BuildingSetter>().Field("openTechButton", &TechTreeSetter::openTechButton);
}

void Tech::Describe(engine::reflect::TypeBuilder<Tech>& /*type*/) {}

// --- the tree panel -------------------------------------------------------------------

void TreeTechHintPanelController::OnEnable() {
    HintPanelController::OnEnable();
    // Forgets the tree of the last showing, so the next FillData sets it afresh.
    techTreeType.clear();
    if (listeningResult) return;
    listeningResult = true;
    // The tree and the knowledge are read when the result arrives, not when the listener is added,
    // so they are those of the latest FillData and OnBuy. A failed purchase gives no reward.
    resultListener = ShowBuyResult.AddListener([this](bool success) {
        if (success) AddTreeReward(techTreeType, currentKnowledge);
    });
}

void TreeTechHintPanelController::OnDisable() {
    HintPanelController::OnDisable();
    if (!listeningResult) return;
    listeningResult = false;
    ShowBuyResult.RemoveListener(resultListener);
}

void TreeTechHintPanelController::FillData(const std::shared_ptr<Modification>& tree) {
    HintPanelController::FillData(tree);
    if (!tree) return;
    _modification = tree;
    const std::string id = "!" + tree->Id;
    // The stored tree is kept while it contains the shown row's id, so refilling with "Military"
    // leaves "!Military" alone; a row such as "Economy" replaces it.
    if (techTreeType.empty() || techTreeType.find(tree->Id) == std::string::npos) techTreeType = id;

    // Finds the thresholds on either side of the current count: the smallest amount above it and
    // the largest below. With rules at 100, 250 and 500 and a count of 300, and GetAmount equal to
    // Amount, the bar shows (300 - 250) / (500 - 250) = 0.2 and the label 200 to go.
    const float current = InventoryBridge::Instance().GetCountOf(id);
    float needed = std::numeric_limits<float>::max();
    float previous = 0;
    for (const auto& rule : RulesKeeper::Instance()) {
        if (!rule || rule->ResourceId != id) continue;
        if (rule->Amount > current) needed = std::min(needed, rule->GetAmount());
        if (rule->Amount < current) previous = std::max(previous, rule->Amount);
    }
    if (engine::Image* bar = ProgressBar.Get()) bar->SetFillAmount((current - previous) / (needed - previous));
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    if (engine::Text* text = Description.Get()) text->SetText(texts.Localize(tree->DescriptionLocId));
    if (engine::Text* text = ToNextLevelText.Get())
        text->SetText(texts.LocalizeNumber(needed - current) + " knowledge to next tech");
}

std::optional<std::vector<std::shared_ptr<Rule>>> TreeTechHintPanelController::RulePostProcess(
    std::vector<std::shared_ptr<Rule>> rules) {
    // One rule with an amount of zero or more is enough to return no list at all. Amounts of -50
    // and -10 come back unchanged, but -50 and 0 give nullopt. Null rules are ignored, and an
    // empty list is returned as it is.
    for (const auto& rule : rules)
        if (rule && rule->Amount >= 0) return std::nullopt;
    return rules;
}

void TreeTechHintPanelController::OnBuy() {
    // Must be read before the base class buys, since the purchase can change the knowledge and the
    // reward is sized by the amount held beforehand.
    currentKnowledge = InventoryKeeper::Instance().GetCountOf("knowledge");
    HintPanelController::OnBuy();
}

// Gives the bonus of one of three trees, sized by k, the knowledge before the purchase, and damped
// by how much the tree already holds. Any other tree name, or one without the leading '!', gives
// nothing.
void TreeTechHintPanelController::AddTreeReward(const std::string& tree, float k) {
    struct Mastery {
        const char* Tree;
        const char* Counter;
        const char* NextStep;
    };
    static constexpr Mastery masteries[] = {
        {"!Military", "!MilitaryMasteryTechUnlocked", "!MilitaryNextUnlockStep"},
        {"!Economy", "!EconomicsMasteryTechUnlocked", "!EconomicsNextUnlockStep"},
        {"!Science", "!ScienceMasteryTechUnlocked", "!ScienceNextUnlockStep"},
    };
    const Mastery* mastery = nullptr;
    for (const Mastery& m : masteries)
        if (tree == m.Tree) mastery = &m;
    if (!mastery) return;

    InventoryBridge& inventory = InventoryBridge::Instance();
    const float a = InventoryKeeper::Instance().GetCountOf(tree);
    if (tree == "!Military") {
        // With k = 100000 and a = 50000 this is 200000 / 200000 = 1. At a = 250000 the same
        // knowledge gives 200000 / 400000 = 0.5, so later purchases bring less. Attack and hp get
        // the same amount.
        const float v = (k + k) / ((a + k * 0.5f) + 100000.0f);
        inventory.AddToInventory("attack", v, nullptr);
        inventory.AddToInventory("!hp", v, nullptr);
    } else if (tree == "!Economy") {
        // For k = 100000 and a = 50000 this adds 20000000 / 400000 = 50.
        inventory.AddToInventory("!global", (k * 200.0f) / ((k + (a + a)) + 200000.0f), nullptr);
    } else {
        // Has the same damping as the economy bonus but is divided by 100 at the end: k = 100000
        // and a = 50000 give 75 / 100 = 0.75.
        inventory.AddToInventory("!crafting_bonus", ((k * 300.0f) / (((a + a) + k) + 200000.0f)) / 100.0f, nullptr);
    }
    const float step = InventoryKeeper::Instance().GetCountOf(mastery->NextStep);
    // Passing the step adds one mastery and raises the step by a tenth of its old value, from 1000
    // to 1100. The tree must exceed the step, not just reach it, and a purchase that passes
    // several steps still adds only one.
    if (a > step) {
        inventory.AddToInventory(mastery->Counter, 1, nullptr);
        inventory.AddToInventory(mastery->NextStep, step * 0.1f, nullptr);
    }
}

// The remembered tree, the knowledge and the listener are state of the running panel, so only the
// three views are described.
void TreeTechHintPanelController::Describe(engine::reflect::TypeBuilder<TreeTechHintPanelController>& type) {
    type.Base<HintPanelController>()
        .Field("ProgressBar", &TreeTechHintPanelController::ProgressBar)
        .Field("Description", &TreeTechHintPanelController::Description)
        .Field("ToNextLevelText", &TreeTechHintPanelController::ToNextLevelText);
}

REGISTER_TEMPLATE_COMPONENT(TechnologiesWindowTab);
REGISTER_TEMPLATE_COMPONENT(TechnologiesWindow);
REGISTER_TEMPLATE_COMPONENT(TechQueryPairListCreator);
REGISTER_TEMPLATE_COMPONENT(TechTreeQueryPairListCreator);
REGISTER_TEMPLATE_COMPONENT(LearnedTechListCreator);
REGISTER_TEMPLATE_COMPONENT(TechSetter);
REGISTER_TEMPLATE_COMPONENT(TechTreeSetter);
REGISTER_TEMPLATE_COMPONENT(Tech);
REGISTER_TEMPLATE_COMPONENT(TreeTechHintPanelController);
