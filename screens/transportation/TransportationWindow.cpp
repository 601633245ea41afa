/*
 * Drives the docks screen: its header counts, the ship trade with its progress and speed-up, the
 * way into a sea battle, and the panels that buy and sell ships and trains. Stock, limits and trip
 * state are read from shared singletons (the inventory bridge, the trader, the keepers), so the
 * window itself keeps little more than its services, its subscriptions and the popup or battle it
 * has opened. Trip news arrives through the trader's streams, subscribed on awake and dropped on
 * destroy, while the inventory listener lives from enable to disable. Taps go the other way: each
 * handler checks its conditions, then calls the trader, the services or the combat code. The buy
 * panels ask their own availability methods both to colour the buttons and to decide whether a tap
 * counts.
 */
#include "screens/transportation/TransportationWindow.h"

#include <algorithm>
#include <cmath>

#include "combat/CombatContext.h"
#include "combat/expedition/Expedition.h"
#include "combat/expedition/ExpeditionBattleSystem.h"
#include "combat/military/MilitaryKeepers.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/trade/TradeKeepers.h"
#include "economy/trade/Trader.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Format.h"
#include "engine/ui/Sprite.h"
#include "framework/effects/Effect.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/rules/Rule.h"
#include "framework/rules/RulesKeeper.h"
#include "screens/military/BattlePresentation.h"
#include "ui/popups/BasePopup.h"
#include "ui/popups/PromptPopup.h"
#include "ui/windows/ModificationWindowBehaviour.h"

namespace {

InventoryBridge& bridge() { return InventoryBridge::Instance(); }

// Counts by tag, so ships of different kinds add up to one fleet. The result is a float, which is
// why callers truncate it or compare it with 1 before treating it as whole ships.
float ShipsOwned() { return bridge().GetCountOfByTag("ship"); }

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void SwitchOff(const engine::Handle<NewIconWithParticles>& effect) {
    if (NewIconWithParticles* e = effect.Get()) e->Deactivate();
}

}  // namespace

// The walk starts at the component's own object and goes up parent by parent. A holder whose
// services are null does not end it, so an outer holder can still answer.
ITransportServices* FindTransportServices(engine::Component& from) {
    for (engine::GameObject* at = &from.GetGameObject(); at; at = at->Parent())
        for (ITransportServicesHolder* holder : at->GetComponents<ITransportServicesHolder>())
            if (ITransportServices* services = holder->TransportServices()) return services;
    return nullptr;
}

// --- the window ----------------------------------------------------------------------

void TransportationWindow::Construct(engine::di::SignalBus& signalBus, std::vector<IHintPanelServices*> panels,
                                     std::vector<ITransportServices*> transport,
                                     std::vector<CombatContext*> combatContexts) {
    HintPanelWindow::Construct(signalBus, std::move(panels));
    // The first entry of each list wins. With empty lists the transport pointer stays as it was,
    // which is why its users test it for null, and combat keeps pointing at the window's own empty
    // services, so it can be dereferenced without a test.
    if (!transport.empty()) transportServices = transport.front();
    if (!combatContexts.empty()) combat = &combatContexts.front()->Services();
}

std::string TransportationWindow::TimeLeftText(float timeLeft) {
    // Minutes are whole and the rest stays in seconds with one decimal: 125.5 gives 2 minutes and
    // 5.5 seconds, shown as "Time: 2:5.5". Seconds get no leading zero.
    const float minutes = std::floor(timeLeft / 60);
    const float seconds = timeLeft - 60 * minutes;
    return engine::text::Format("Time: {0}:{1}", minutes, engine::text::Format("{0:F1}", seconds));
}

void TransportationWindow::Write(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

void TransportationWindow::Awake() {
    ModificationWindowBehaviour::Awake();
    // Without a trader nothing is subscribed and the trade labels are left to the other methods.
    // The handlers capture this, so they must all land in tradeStreams, which OnDestroy disposes;
    // one left out could run on a destroyed window.
    Trader* trader = Trader::Instance();
    if (!trader) return;
    trader->TradeShipStarted.AsObservable()
        .Subscribe([this](const std::string& buyId) {
            Write(TradeResultText, "");
            Write(TradeProcessText, "");
            if (engine::Image* icon = TradeResultIcon.Get()) {
                auto row = ResourcesKeeper::Instance().GetById(buyId);
                // The icon id comes from the resource row, or is the bought id itself when there
                // is no row, so "wood" without a row asks for "big_wood". The sprite is only
                // prepared here; the end of the trip is what makes the icon visible.
                icon->SetSprite(GameResourcesKeeper::Instance().GetSpriteById("big_" + (row ? row->IconId : buyId), false));
            }
        })
        .AddTo(tradeStreams);
    trader->TradeShipUpdate.AsObservable()
        .Subscribe([this](const TradeShipUpdateData& data) {
            // Text and icon take turns: while the trip runs the result label holds the countdown
            // and the icon is hidden, and at the end the label holds the amount next to the icon.
            if (engine::Image* icon = TradeResultIcon.Get()) icon->SetEnabled(false);
            Write(TradeResultText, TimeLeftText(data.TimeLeft));
            Write(TradeProcessText, "Recieving");
        })
        .AddTo(tradeStreams);
    trader->TradeShipEnded.AsObservable()
        .Subscribe([this](const TradeShipEndedData& data) {
            if (engine::Image* icon = TradeResultIcon.Get()) icon->SetEnabled(true);
            Write(TradeResultText, engine::text::Format("{0}", data.Amount));
            Write(TradeProcessText, "Recieved");
            // The trip is over: a speed-up still open would take a diamond for nothing.
            if (SpeedUpTradePopup* popup = _tradeSpeedUpPopup.Get()) popup->Close();
        })
        .AddTo(tradeStreams);
}

void TransportationWindow::Start() {
    if (engine::Button* b = _tradeButton.Get()) b->OnClick.AddListener([this] { StartShipTrade(); });
    if (engine::Button* b = _expansionButton.Get()) b->OnClick.AddListener([this] { StartExpansion(); });
    if (engine::Button* b = _trainTradeButton.Get()) b->OnClick.AddListener([this] { StartTrainTrade(); });
    UpdateHeaders();
    DisableResultTexts();
}

void TransportationWindow::OnEnable() {
    ModificationWindowBehaviour::OnEnable();
    bool open = false;
    // Only the first rule of that id counts, hence the unconditional break. With no rule, or a
    // null first one, open stays false and the expansion remains locked.
    for (const auto& rule : RulesKeeper::Instance().GetAllById("battle_activationRule")) {
        if (rule) open = rule->Try();
        break;
    }
    // The lock is more than a picture: StartExpansion reads its active state to decide whether a
    // tap is allowed.
    Show(ExpansionLock, !open);
    CheckBattleExpeditionReadiness(open);
    const bool trains = bridge().GetMaxCountOf("trains") > 0;
    Show(TrainsRoot, trains);
    Show(TrainsRootHeader, trains);
    // The flag keeps a repeated enable from adding a second listener, whose predecessor's id would
    // be overwritten and could then no longer be removed.
    if (!listening) {
        listening = true;
        addListener = bridge().OnAddItem().AddListener([this](const std::shared_ptr<KeeperItem>&) { UpdateHeaders(); });
    }
}

void TransportationWindow::OnDisable() {
    // Makes a second call harmless, which matters because OnDestroy calls this again after a
    // normal disable.
    if (!listening) return;
    listening = false;
    bridge().OnAddItem().RemoveListener(addListener);
}

void TransportationWindow::OnDestroy() {
    OnDisable();
    tradeStreams.Dispose();
}

void TransportationWindow::CheckBattleExpeditionReadiness(bool isExpansionOpenRuleActive) {
    NewIconWithParticles* sparkle = battleExpeditionEffect.Get();
    if (!sparkle) return;
    ITransportServices* services = transportServices;
    // The "new item" flag reads as "already tapped": StartExpansion sets it to true, and from then
    // on the sparkle stays off. Without services the flag counts as not set, so an open expansion
    // sparkles.
    if (!isExpansionOpenRuleActive || (services && services->SeaExpansionNewItem()))
        sparkle->Deactivate();
    else
        sparkle->ActivateWithParticles();
}

void TransportationWindow::UpdateHeaders() {
    InventoryBridge& inventory = bridge();
    // Cuts the fraction instead of rounding, so 2.7 trains out of 5 read "Trains 2/5".
    auto whole = [](float value) { return static_cast<int64_t>(std::trunc(value)); };
    if (TabInfoLabel* trains = TrainsHeaderLabel.Get())
        trains->Set(engine::Resources::Load<engine::Sprite>(_trainMedIconPath),
                    engine::text::Format("Trains {0}/{1}", whole(inventory.GetCountOf("!cargotrain")),
                                         whole(inventory.GetMaxCountOf("trains"))));
    if (TabInfoLabel* ships = ShipsHeaderLabel.Get())
        ships->Set(engine::Resources::Load<engine::Sprite>(_shipsMedIconPath),
                   engine::text::Format("Ships {0}/{1}", whole(ShipsOwned()), whole(inventory.GetMaxCountOf("ship"))));
}

void TransportationWindow::DisableResultTexts() {
    Write(TradeResultText, "");
    Write(TradeProcessText, "");
    if (engine::Image* icon = TradeResultIcon.Get()) icon->SetEnabled(false);
}

SpeedUpTradePopup* TransportationWindow::OpenSpeedUpPopup() const { return _tradeSpeedUpPopup.Get(); }

// One button serves two states. With no trip under way it opens the trade popup, or says there are
// no ships; during a trip it offers the speed-up instead. The sound and the sparkle flag come
// first because they apply to both.
void TransportationWindow::StartShipTrade() {
    ITransportServices* services = transportServices;
    if (services) {
        services->PlayClickSound();
        services->SetTradeMissionNewItem(true);
    }
    SwitchOff(tradeMissionEffect);
    Trader* trader = Trader::Instance();
    if (!trader) return;
    if (!trader->ShipTrading()) {
        DisableResultTexts();
        // At least one whole ship is needed: 0.9 truncates to 0 and gets the "No ships" message.
        // The previous trip's result has been cleared by then either way.
        if (std::trunc(ShipsOwned()) > 0) {
            if (services) services->ShowPopup("TradeMissionPopup");
        } else if (services) {
            services->ShowInfo("No ships");
        }
        return;
    }
    // Held weakly: a window change destroys the popup without its closed handler.
    if (_tradeSpeedUpPopup.Get() || !services) return;
    // The cast gives null both when no popup was shown and when it is of another type; no handlers
    // are attached then and nothing is remembered, so the next tap tries again.
    auto* popup = dynamic_cast<SpeedUpTradePopup*>(services->ShowPopup("SpeedUpTradePopup"));
    if (!popup) return;
    popup->Setup("Speed up on diamonds");
    // The callbacks hold a handle to the window instead of this, because the popup may outlive it;
    // a call after the window is gone then does nothing.
    popup->SpeedByDiamond = [self = engine::Handle<TransportationWindow>(this)] {
        if (TransportationWindow* window = self.Get()) window->OnSpeedByDiamond();
    };
    popup->AddClosed([self = engine::Handle<TransportationWindow>(this)] {
        if (TransportationWindow* window = self.Get()) window->OnPopupClosed();
    });
    _tradeSpeedUpPopup = popup;
}

void TransportationWindow::OnSpeedByDiamond() {
    if (Trader* trader = Trader::Instance()) trader->FinishTrading();
}

void TransportationWindow::OnPopupClosed() {
    // The speed-up callback is taken off the closing popup before the handle is cleared, since the
    // handle is the way to reach it. An empty handle is also what lets StartShipTrade open a new
    // popup.
    if (SpeedUpTradePopup* popup = _tradeSpeedUpPopup.Get()) popup->SpeedByDiamond = nullptr;
    _tradeSpeedUpPopup = nullptr;
}

void TransportationWindow::StartTrainTrade() {
    if (Trader* trader = Trader::Instance()) trader->TradeTrain("wood");
}

void TransportationWindow::StartExpansion() {
    // An active lock swallows the tap before the sound and before the flag is set, so the sparkle
    // is not used up by tapping a locked expansion. With no lock object the tap goes through.
    if (engine::GameObject* lock = ExpansionLock.Get(); lock && lock->ActiveSelf()) return;
    ITransportServices* services = transportServices;
    if (services) {
        services->PlayClickSound();
        services->SetSeaExpansionNewItem(true);
    }
    SwitchOff(battleExpeditionEffect);
    auto refuse = [services](const std::string& text) {
        if (services) services->ShowInfo(text);
    };
    if (ShipsOwned() < 1) return refuse("You have no ships");
    // Trading and fighting share the fleet, so a running trade blocks the battle.
    if (Trader* trader = Trader::Instance(); trader && trader->ShipTrading())
        return refuse("Your ships are already on a mission");
    float crew = 0;
    // The whole fleet must be manned: two ships of crew 5 and one of crew 10 need 20 sailors.
    // Exactly 20 is enough, as only a larger need is refused.
    for (const auto& ship : ShipKeeper::Instance().GetAllItems())
        if (ship) crew += ship->GetShipCount() * ship->Crew;
    if (crew > bridge().GetCountOf("!sailor")) return refuse("Not enough crew");
    Expansion expansion(*combat);
    // The expansion is simulated first, and when it yields no battle the method ends without a
    // message or a shower.
    if (!expansion.Simulate().Battle) return;
    // Kept in a member because the shower has to live past this call and ExpansionShower hands it
    // out. A later start replaces it, so pointers obtained earlier must not be stored.
    _battleShower = std::make_shared<ExpansionBattleShower>(std::make_unique<ExpansionBattleSystem>(*combat), *combat);
    _battleShower->ShowBattleSelection();
}

// Lists the fields that are described by name. Services, subscriptions and the open popup or
// battle are absent because code sets them at run time.
void TransportationWindow::Describe(engine::reflect::TypeBuilder<TransportationWindow>& type) {
    type.Base<HintPanelWindow>()
        .Field("ExpansionLock", &TransportationWindow::ExpansionLock)
        .Field("TrainsRootHeader", &TransportationWindow::TrainsRootHeader)
        .Field("TrainsRoot", &TransportationWindow::TrainsRoot)
        .Field("TrainsHeaderLabel", &TransportationWindow::TrainsHeaderLabel)
        .Field("ShipsHeaderLabel", &TransportationWindow::ShipsHeaderLabel)
        .Field("TradeResultText", &TransportationWindow::TradeResultText)
        .Field("TradeProcessText", &TransportationWindow::TradeProcessText)
        .Field("TradeResultIcon", &TransportationWindow::TradeResultIcon)
        .Field("tradeMissionEffect", &TransportationWindow::tradeMissionEffect)
        .Field("battleExpeditionEffect", &TransportationWindow::battleExpeditionEffect)
        .Field("_tradeButton", &TransportationWindow::_tradeButton)
        .Field("_expansionButton", &TransportationWindow::_expansionButton)
        .Field("_trainTradeButton", &TransportationWindow::_trainTradeButton)
        .Field("_shipsMedIconPath", &TransportationWindow::_shipsMedIconPath)
        .Field("_trainMedIconPath", &TransportationWindow::_trainMedIconPath);
}

// Only ever switches the sparkle off. It reads the flag StartShipTrade sets, looking the services
// up through the parents since none are handed to this component.
void TransportationNewEffects::OnEnable() {
    if (NewIconWithParticles* sparkle = tradeMissionEffect.Get())
        if (ITransportServices* services = FindTransportServices(*this); services && services->TradeMissionNewItem())
            sparkle->Deactivate();
}

void TransportationNewEffects::Describe(engine::reflect::TypeBuilder<TransportationNewEffects>& type) {
    type.Field("tradeMissionEffect", &TransportationNewEffects::tradeMissionEffect)
        .Field("battleExpeditionEffect", &TransportationNewEffects::battleExpeditionEffect);
}

// --- the buy panels ------------------------------------------------------------------

void ShipsHintPanel::Start() {
    HintPanelController::Start();
    if (engine::Button* plus = PlusButton.Get())
        plus->OnClick.AddListener([this] {
            // The check is repeated at the tap because UpdateButtonsState changes only the look of
            // the buttons; a greyed plus still receives clicks.
            if (IsPlusButtonAvailable()) Buy();
        });
    if (engine::Button* minus = MinusButton.Get()) minus->OnClick.AddListener([this] { OnMinusBtnClick(); });
}

void ShipsHintPanel::OnEnable() {
    HintPanelController::OnEnable();
    UpdateButtonsState();
}

void ShipsHintPanel::FillData(const std::shared_ptr<Modification>& modification) {
    HintPanelController::FillData(modification);
    UpdateButtonsState();
}

bool ShipsHintPanel::IsPlusButtonAvailable() {
    const auto& row = _showedModification;
    // The limit is rounded down before comparing: with a maximum of 3.8 the third ship is the
    // last. The count covers the whole fleet, while the minus check looks at this row's ship
    // alone.
    return row && ShipsOwned() < std::floor(bridge().GetMaxCountOf("ship")) && row->CanUse();
}

bool ShipsHintPanel::IsMinusButtonAvailable() {
    const auto& row = _showedModification;
    // The owned item's id is the row's id with "!" in front; the same prefix is used for the
    // trains and for the ship lookup in GetOnceEffects.
    return row && bridge().GetCountOf("!" + row->Id) > 0;
}

void ShipsHintPanel::Buy() {
    // The local copy keeps the row alive and unchanged for the whole purchase, even if its effects
    // make the panel show another one. When the effect fails, neither the look nor the purchase
    // message changes.
    std::shared_ptr<Modification> row = _showedModification;
    if (!row || !row->TryDoEffect(false)) return;
    UpdateButtonsState();
    ShowPurchaseDone(*row, BuyLogLine());
}

void ShipsHintPanel::OnMinusBtnClick() {
    std::shared_ptr<Modification> row = _showedModification;
    if (!row) return;
    // Nothing to sell back: the opposite effects would hand out a ship never bought.
    if (IsMinusButtonAvailable()) row->TryDoOppositeEffect();
    UpdateButtonsState();
}

void ShipsHintPanel::ShowLook(bool can) {
    if (engine::Image* back = _buyRulesPanelBack.Get()) back->SetColor(can ? _canAffordPanelBackColor : _cannotAffordPanelBackColor);
    if (engine::Image* back = _buyBtnBack.Get()) back->SetSprite(can ? _canAffordBuyBtnSprite : _cannotAffordBuyBtnSprite);
    if (engine::Text* label = _buyBtnText.Get()) label->SetColor(can ? engine::Color::White() : _cannotAffordBtnLabelColor);
    for (auto& separator : Separators)
        if (engine::Image* image = separator.Get()) image->SetColor(can ? SeparatorColor : _cannotAffordBtnLabelColor);
    if (auto* captions = prodAndConsumptItem.Get()) captions->SetColor(can ? _canAffordPanelBackColor : _cannotAffordBtnLabelColor);
}

void ShipsHintPanel::UpdateButtonsState() {
    // With nothing shown the buttons keep their last look. The two availability checks below are
    // virtual, so the train panel gets its own limits through this same code.
    if (!_showedModification) return;
    const bool minus = IsMinusButtonAvailable();
    if (engine::Image* image = MinusButtonSprite.Get()) {
        image->SetSprite(minus ? _canAffordBuyBtnSprite : _cannotAffordBuyBtnSprite);
        image->SetColor(minus ? EnabledButtonColor : engine::Color::White());
    }
    ShowLook(IsPlusButtonAvailable());
}

std::vector<std::shared_ptr<Effect>> ShipsHintPanel::GetOnceEffects(const std::shared_ptr<Modification>& row) {
    auto effects = HintPanelController::GetOnceEffects(row);
    // The row must not be null. Attack and health come from the military unit under the plain id,
    // cargo from the ship under the "!" id; either may be missing, and its lines are then left
    // out.
    auto unit = MilitaryKeeper::Instance().GetById(row->Id);
    auto ship = ShipKeeper::Instance().GetById("!" + row->Id);
    // Builds an effect that serves only as a line of the panel's list: the amounts already include
    // the bonuses, and nothing here applies them.
    auto shown = [&](const std::string& id, const std::string& text, float amount) {
        auto effect = std::make_shared<Effect>();
        effect->Id = id;
        effect->TargetId = id;
        effect->TargetAttribute = "Count";
        effect->ResultType = "Add";
        effect->DescriptionLocId = text;
        effect->TargetAmount = amount;
        effects.push_back(effect);
    };
    InventoryBridge& inventory = bridge();
    // The bonus is a share of the base value: attack 10 with a "power" count of 0.2 shows 12.
    // Structure below works the same way.
    if (unit && unit->Attack != 0) shown("power", "attack_text", unit->Attack + unit->Attack * inventory.GetCountOf("power"));
    if (ship && ship->Cargo != 0)
        shown("cargocapacity", "cargocapacity_loc",
              ship->Cargo + ship->Cargo * inventory.GetCountOf("cargocapacity") * (inventory.GetCountOf("!power") + 1));
    if (unit && unit->Health != 0)
        shown("shipstructure", "health_text", unit->Health + unit->Health * inventory.GetCountOf("shipstructure"));
    return effects;
}

void ShipsHintPanel::Describe(engine::reflect::TypeBuilder<ShipsHintPanel>& type) {
    type.Base<HintPanelController>()
        .Field("MinusButton", &ShipsHintPanel::MinusButton)
        .Field("MinusButtonSprite", &ShipsHintPanel::MinusButtonSprite)
        .Field("DisabledButtonColor", &ShipsHintPanel::DisabledButtonColor)
        .Field("EnabledButtonColor", &ShipsHintPanel::EnabledButtonColor)
        .Field("PlusButton", &ShipsHintPanel::PlusButton)
        .Field("_shipModificatorType", &ShipsHintPanel::_shipModificatorType);
}

bool TransportHintController::IsPlusButtonAvailable() {
    const auto& row = _showedModification;
    // Unlike the ship check, this counts only the shown row's item and compares with the train
    // limit without rounding it down.
    return row && bridge().GetCountOf("!" + row->Id) < bridge().GetMaxCountOf("trains") && row->CanUse();
}

bool TransportHintController::IsMinusButtonAvailable() {
    const auto& row = _showedModification;
    return row && bridge().GetById("!" + row->Id) && bridge().GetCountOf("!" + row->Id) > 0;
}

void TransportHintController::Describe(engine::reflect::TypeBuilder<TransportHintController>& type) {
    type.Base<ShipsHintPanel>().Field("_trainModificatorType", &TransportHintController::_trainModificatorType);
}

int TrainsHintPanel::OwnedTrains() {
    int owned = 0;
    for (const auto& row : ModificationsKeeper::Instance().GetAllItems())
        if (row && row->ModificationType == "TrainGetted" && bridge().GetById(row->Id))
            owned += static_cast<int>(std::trunc(bridge().GetCountOf(row->Id)));
    return owned;
}

void TrainsHintPanel::OnBuy() {
    // With three trains owned the purchase still goes through, making four the highest count
    // reached by buying one at a time; beyond that the tap is ignored without a message.
    if (OwnedTrains() <= 3) HintPanelController::OnBuy();
}

void TrainsHintPanel::Describe(engine::reflect::TypeBuilder<TrainsHintPanel>& type) { type.Base<HintPanelController>(); }

// --- the ships list -------------------------------------------------------------------

bool ShipPairListCreator::NeedProcessThisObject(const Item& item) {
    // Drops null entries and anything that is not a Modification. The sort in
    // PostprocessFoundItems casts without checking and depends on this.
    auto* row = dynamic_cast<Modification*>(item.get());
    return row && row->CanActivate();
}

void ShipPairListCreator::PostprocessFoundItems(Items& items) {
    UIQueryPairListCreator::PostprocessFoundItems(items);
    // Runs after the base class has done its own work, so this order is the final one. Being
    // stable, it leaves rows of equal SortOrder as they were: 2, 1, 2 becomes 1, 2, 2 with the two
    // 2s in their earlier order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return static_cast<Modification&>(*a).SortOrder < static_cast<Modification&>(*b).SortOrder;
    });
}

void ShipPairListCreator::Describe(engine::reflect::TypeBuilder<ShipPairListCreator>& type) {
    type.Base<UIQueryPairListCreator>();
}

REGISTER_TEMPLATE_COMPONENT(TransportationWindow);
REGISTER_TEMPLATE_COMPONENT(TransportationNewEffects);
REGISTER_TEMPLATE_COMPONENT(ShipsHintPanel);
REGISTER_TEMPLATE_COMPONENT(TransportHintController);
REGISTER_TEMPLATE_COMPONENT(TrainsHintPanel);
REGISTER_TEMPLATE_COMPONENT(ShipPairListCreator);
