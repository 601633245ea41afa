/*
 * Fills the expedition panel with costs, army figures and missing requirements, and carries out
 * the start of an expedition. FillData is the common refresh: it rebuilds the cost list, lets
 * CheckRequirements show or hide the missing-item text, then has UpdateAvailability turn that
 * text's visibility and the expedition's own check into the button's state. StartExpedition
 * simulates the outing and either hands a battle to an ExpeditionBattleShower or lists the finds
 * in a popup. Expedition and army objects are built afresh for each use, while the inventory and
 * the player data carry state between calls.
 */
#include "screens/military/ExpeditionHintPanelController.h"

#include "combat/CombatContext.h"
#include "combat/expedition/ExpeditionBattleSystem.h"
#include "economy/inventory/InventoryBridge.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/di/SignalBus.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Format.h"
#include "engine/text/Rounding.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectResult.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/keepers/UIQuery.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/Rule.h"
#include "framework/signals/ProgressSignals.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "screens/military/BattlePresentation.h"
#include "ui/widgets/BaseNewIcon.h"

namespace {

InventoryBridge& bridge() { return InventoryBridge::Instance(); }

// At most one decimal, dropped when it is zero: 12.34 gives "12.3" and 12 gives "12".
std::string OneDecimal(float value) { return engine::text::Format("{0:0.#}", value); }

bool UnlockedNewItemSeen() {
    return PlayerDataHandler::Instance().PlayerData().ExpeditionUnlockedNewItem;
}

}  // namespace

// Only the first context counts. An empty list leaves the pointer on its earlier target, so the
// methods that dereference combat still have a services object.
void ExpeditionHintPanelController::Construct(std::vector<CombatContext*> contexts) {
    if (!contexts.empty()) combat = &contexts.front()->Services();
}

engine::GameObject* ExpeditionHintPanelController::StartButton() const {
    engine::Button* button = _startExpeditionButton.Get();
    return button ? &button->GetGameObject() : nullptr;
}

void ExpeditionHintPanelController::Start() {
    HintPanelController::Start();
    FillData();
    // A second Start must not subscribe again, or one purchase would refill the panel twice.
    if (boughtListening) return;
    boughtListening = true;
    boughtListener = bridge().OnBoughtItem().AddListener([this](const std::shared_ptr<KeeperItem>&) { FillData(); });
}

void ExpeditionHintPanelController::OnEnable() {
    HintPanelController::OnEnable();
    enableWindowTime = engine::Time::Current().Now();
    enabledOnce = true;
    if (NewIconWithParticles* icon = newEffectIcon.Get()) {
        if (UnlockedNewItemSeen()) icon->Deactivate();
        else icon->ActivateWithParticles();
    }
}

void ExpeditionHintPanelController::OnDisable() {
    // A glance does not count as seen; staying half a second does.
    if (enabledOnce && (engine::Time::Current().Now() - enableWindowTime).TotalSeconds() > 0.5) DeactivateNewItem();
    HintPanelController::OnDisable();
}

// The changed item is ignored, because costs, figures and requirements can depend on each other's
// stock; the whole panel is refilled instead.
void ExpeditionHintPanelController::UpdateView(const std::shared_ptr<KeeperItem>&) { FillData(); }

// Safe to repeat: it only reads the game state and rewrites the widgets, skipping those whose
// handle is empty. The order matters at the end, where UpdateAvailability reads what
// CheckRequirements left on screen.
void ExpeditionHintPanelController::FillData() {
    if (engine::Text* name = ModificatorNameLabel.Get()) name->SetText("Expedition");
    Expedition expedition(*combat);
    UIQueryResult costs;
    for (const Expedition::Resource& cost : expedition.GetResourcesToSpent()) {
        auto spent = Effect::CreateSpentResource(cost.Id, cost.Amount);
        // The row takes the resource's own name as its text; with no entry in the resource table
        // the effect keeps the text it was created with.
        if (auto row = ResourcesKeeper::Instance().GetById(cost.Id)) spent->DescriptionLocId = row->NameLocId;
        // Only a negative amount is a cost here, so an entry that takes nothing away gets no row
        // in the list.
        if (spent->TargetAmount < 0) {
            EffectResult result(*spent);
            if (auto rule = Rule::CreateRuleFromEffectResult(result)) costs.Items.push_back(rule);
        }
    }
    // Built only for its totals; no battle starts from this object.
    ExpeditionBattleSystem army(*combat);
    const float heal = army.GetTroopsHeal();
    if (engine::Text* text = _attack.Get()) text->SetText(OneDecimal(army.GetTroopsPower()));
    if (engine::Text* text = _health.Get()) text->SetText(OneDecimal(army.GetTroopsHP()));
    if (engine::Text* text = _heal.Get()) text->SetText(OneDecimal(heal));
    GameResourcesKeeper& sprites = GameResourcesKeeper::Instance();
    if (engine::Image* icon = _attackIcon.Get()) icon->SetSprite(sprites.GetSpriteById("attack_ico", true));
    if (engine::Image* icon = _healthIcon.Get()) icon->SetSprite(sprites.GetSpriteById("hp_ico", true));
    if (engine::Image* icon = _healIcon.Get()) icon->SetSprite(sprites.GetSpriteById("cleric_ico", true));
    // An army without healing hides the whole healing block rather than showing "0".
    if (engine::GameObject* root = HealingRoot.Get()) root->SetActive(heal != 0);
    ModificationBuyRulesList* list = BuyRulesList.Get();
    const bool lesson = expedition.IsTutorialActive();
    // The list learns of the lesson before ProcessQueryResult fills it; the rows are told
    // separately further down.
    if (list) list->SetFakeFullness(lesson);
    CheckRequirements();
    if (engine::GameObject* start = StartButton()) start->SetActive(true);
    if (list) {
        list->ElementPrefab = BuyRulePrefab;
        list->ProcessQueryResult(costs);
        // The list hands its rows the lesson's look only after they wrote their counts.
        if (const auto* rows = list->CacheChildSetters())
            for (IQueryObjectSetter* setter : *rows)
                if (auto* row = dynamic_cast<ModificationBuyRuleSetter*>(setter)) {
                    row->SetFakeFulness(lesson);
                    // Writes the count again, since the row's first text was made before it knew
                    // about the lesson.
                    row->SetCount();
                }
    }
    UpdateAvailability();
}

// Shows one missing item at a time, the first in table order. With "!Basicweapons" owned but
// neither "!Exploration" nor "!banner", the text is that of "buy_exploration_text"; the banner is
// named only once exploration is owned. With all three owned the text is hidden, which
// UpdateAvailability takes as "nothing missing".
void ExpeditionHintPanelController::CheckRequirements() {
    engine::Text* text = _requirementsText.Get();
    if (!text) return;
    static const std::pair<const char*, const char*> requirements[] = {
        {"!Basicweapons", "buy_basic_weapons_text"}, {"!Exploration", "buy_exploration_text"}, {"!banner", "buy_banner_text"}};
    for (const auto& [item, textId] : requirements)
        if (bridge().GetCountOf(item) < 1) {
            text->SetText(LocalizationKeeper::Instance().Localize(textId));
            text->GetGameObject().SetActive(true);
            return;
        }
    text->GetGameObject().SetActive(false);
}

void ExpeditionHintPanelController::UpdateAvailability() {
    Expedition expedition(*combat);
    engine::Text* requirements = _requirementsText.Get();
    // The visible requirements text doubles as the flag for a missing item, so CheckRequirements
    // has to run first. A panel without that text depends on CheckPossibility alone.
    const bool can = expedition.CheckPossibility() && !(requirements && requirements->GetGameObject().ActiveSelf());
    if (engine::Image* back = _buyRulesPanelBack.Get()) back->SetColor(can ? _canAffordPanelBackColor : _cannotAffordPanelBackColor);
    if (engine::Image* back = _buyBtnBack.Get()) back->SetSprite(can ? _canAffordBuyBtnSprite : _cannotAffordBuyBtnSprite);
    if (engine::Text* label = _buyBtnText.Get()) label->SetColor(can ? engine::Color::White() : _cannotAffordBtnLabelColor);
    if (engine::Button* start = _startExpeditionButton.Get()) start->SetInteractable(can);
    for (auto& separator : Separators)
        if (engine::Image* image = separator.Get()) image->SetColor(can ? SeparatorColor : _cannotAffordBtnLabelColor);
}

void ExpeditionHintPanelController::OnBuy() {
    // Brings the panel up to date before the attempt; StartExpedition still makes its own check
    // and does not rely on the button's state.
    FillData();
    StartExpedition();
}

void ExpeditionHintPanelController::StartExpedition() {
    Expedition expedition(*combat);
    // Leaves before anything is simulated, marked as seen or saved.
    if (!expedition.CheckPossibility()) return;
    DeactivateNewItem();
    Expedition::Result result = expedition.Simulate();
    if (result.Battle) {
        auto battle = std::make_unique<ExpeditionBattleSystem>(*combat);
        // The battle is told what this outing actually cost, taken from the simulation's result
        // rather than worked out a second time.
        battle->SetPaidCost(result.Paid);
        // Replaces the controller of the previous battle. A shower whose round routine is still
        // running keeps itself alive, so dropping this reference does not cut it short.
        _battleShower = std::make_shared<ExpeditionBattleShower>(std::move(battle), *combat);
        _battleShower->ShowBattleSelection();
    } else if (!result.NotEnoughResources) {
        ShowExpeditionResources(result);
    }
    if (combat->SignalBus) combat->SignalBus->TryFire(Signals::ProgressSignals::SaveRequest());
    FillData();
}

// A lone "!expeditions" entry does not count as a find. Beside another entry it does no harm: two
// entries make the result a find, and both are listed.
bool ExpeditionHintPanelController::IsFoundReward(const Expedition::Result& result) {
    if (result.FoundResources.empty()) return false;
    return !(result.FoundResources.size() == 1 && result.FoundResources.front().ItemId == "!expeditions");
}

void ExpeditionHintPanelController::ShowExpeditionResources(const Expedition::Result& result) {
    PopupsController* popups = ScenePopups();
    if (!popups) return;
    auto* popup = dynamic_cast<BattleInfoPopup*>(popups->Show(PopupsController::Type::BattleInfoPopup));
    if (!popup) return;
    popup->SetText("");
    // Decided before the heirloom draws below, so an empty-handed expedition cannot yield an
    // heirloom.
    if (!IsFoundReward(result)) {
        popup->AddText("\nYour expedition returned empty-handed.\n");
        popup->AddEmptyResource();
        popup->ScrollToBottom();
        return;
    }
    popup->AddText("\nExpedition found:");
    std::vector<RewardResultData> lines;
    // Grants an heirloom and queues its line. An empty name means there is nothing to show, so no
    // line is added, though the event has been sent by then.
    auto heirloomLine = [&] {
        combat->Events.Send("Expedition_heirloom_received");
        const std::string name = ExpeditionBattleSystem::GrantNewHeirloom(*combat);
        if (!name.empty()) lines.push_back({ResourcesKeeper::Instance().GetById("!heirloomResource"), 1, name, true});
    };
    // About one outing in a hundred. This draw is independent of the knight's grant below, so a
    // single expedition can bring two heirlooms.
    if (engine::Random::Value() < 0.01f) heirloomLine();
    if (bridge().GetCountOf("!expeditionsWithKnight") == 0 && bridge().GetCountOf("!knight") != 0) {
        // Recorded before the grant, so the next expedition finds a count above zero and the
        // knight's heirloom comes only once.
        bridge().AddToInventory("!expeditionsWithKnight", 1, nullptr);
        heirloomLine();
    }
    for (const auto& found : result.FoundResources)
        lines.push_back({ResourcesKeeper::Instance().GetById(found.ItemId), engine::text::RoundHalfToEven(found.Amount, 2), "",
                         false});
    for (const auto& line : lines) popup->AddResource(line);
    popup->AddEmptyResource();
    popup->ScrollToBottom();
}

// Sets the flag that OnEnable reads, so the icon stays hidden the next time the panel opens.
// Reached from a long enough look or from a started expedition, and harmless to repeat.
void ExpeditionHintPanelController::DeactivateNewItem() {
    PlayerDataHandler::Instance().PlayerData().ExpeditionUnlockedNewItem = true;
    if (NewIconWithParticles* icon = newEffectIcon.Get()) icon->Deactivate();
}

void ExpeditionHintPanelController::Describe(engine::reflect::TypeBuilder<ExpeditionHintPanelController>& type) {
    type.Base<HintPanelController>()
        .Field("_startExpeditionButton", &ExpeditionHintPanelController::_startExpeditionButton)
        .Field("_requirementsText", &ExpeditionHintPanelController::_requirementsText)
        .Field("_attack", &ExpeditionHintPanelController::_attack)
        .Field("_health", &ExpeditionHintPanelController::_health)
        .Field("_heal", &ExpeditionHintPanelController::_heal)
        .Field("_attackIcon", &ExpeditionHintPanelController::_attackIcon)
        .Field("_healthIcon", &ExpeditionHintPanelController::_healthIcon)
        .Field("_healIcon", &ExpeditionHintPanelController::_healIcon)
        .Field("newEffectIcon", &ExpeditionHintPanelController::newEffectIcon)
        .Field("HealingRoot", &ExpeditionHintPanelController::HealingRoot);
}

REGISTER_TEMPLATE_COMPONENT(ExpeditionHintPanelController);
