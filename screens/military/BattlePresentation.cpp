/*
 * Plays a battle out on screen. A prompt lists both sides, and a yes starts a coroutine that steps
 * the BattleSystem round by round and feeds its log and rewards to the battle popup; a loss puts
 * up an offer to buy the troops back for diamonds. The popup and the reclaim panel raise events,
 * and the shower, which owns the battle system and the offer, answers them. Closing the popup is a
 * step of the battle too: it ends in BattleSystem::OnClose. A shower has to be held by a
 * shared_ptr, because the prompt and the coroutine keep it alive through shared_from_this.
 */
#include "screens/military/BattlePresentation.h"

#include <cstddef>

#include "combat/battle/BattleSystem.h"
#include "combat/expedition/Expedition.h"
#include "combat/expedition/ExpeditionBattleSystem.h"
#include "economy/inventory/InventoryBridge.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Format.h"
#include "engine/text/NumberFormatter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/session/App.h"
#include "ui/popups/PromptPopup.h"

namespace {

float DiamondCount() { return InventoryBridge::Instance().GetCountOf("diamond"); }

}  // namespace

// Null is a normal answer here, so each caller checks for it and goes on without a popup.
PopupsController* ScenePopups() {
    // The scene's controller; never one made up where the scene has none.
    if (PopupsController::isInstanceInited() || engine::FindObjectOfType<PopupsController>())
        return PopupsController::Instance();
    return nullptr;
}

namespace {

}  // namespace

// ---- the reclaim offer

void ReclaimTroopsPopup::Start() {
    // A second Start must not add a second listener. The flag is set only once a button was found.
    if (listening) return;
    if (engine::Button* button = buyButton.Get()) {
        listening = true;
        button->OnClick.AddListener([this] { OnReclaimClicked(); });
    }
}

// The offer is borrowed: BattleShower owns it and has to outlive the panel's use of it. With a
// null offer the panel still shows a price, but a click on it does nothing.
void ReclaimTroopsPopup::ShowReclaimPanel(const std::string& effect, ReclaimOffer* battleOffer) {
    offer = battleOffer;
    GetGameObject().SetActive(true);
    // An unknown effect id leaves the description as it was; the price is then the offer's, or 0
    // without one.
    _reclaimEffect = EffectsKeeper::Instance().GetById(effect);
    _numberOfDiamonds = offer ? offer->Price() : 0;
    if (_reclaimEffect) {
        // The sign and the fraction are dropped: a TargetAmount of -3.7 shows as 3. An offer's own
        // price takes precedence over this.
        if (!offer) _numberOfDiamonds = static_cast<int>(std::trunc(std::fabs(_reclaimEffect->TargetAmount)));
        if (engine::Text* text = reclaimText.Get())
            text->SetText(LocalizationKeeper::Instance().Localize(_reclaimEffect->DescriptionLocId));
    }
    if (engine::Text* text = diamondsText.Get()) text->SetText(std::to_string(_numberOfDiamonds));
    UpdateLook();
}

// The price's look follows the diamonds while the offer is up.
void ReclaimTroopsPopup::Update() { UpdateLook(); }

// Having exactly the price is enough: 5 diamonds against a price of 5 shows canBuySprite. This
// runs every frame, so the sprite is set only when it differs, and a missing sprite leaves the
// picture as it is.
void ReclaimTroopsPopup::UpdateLook() {
    if (engine::Image* image = buyImage.Get()) {
        const bool can = DiamondCount() >= static_cast<float>(_numberOfDiamonds);
        const auto& sprite = can ? canBuySprite : cannotBuySprite;
        if (sprite && image->GetSprite() != sprite) image->SetSprite(sprite);
    }
}

// A refused payment leaves the panel open, so the player can get more diamonds and press again.
// After a payment, paid blocks further clicks. It is set before ReclaimAction runs, because the
// listener closes the whole battle popup.
void ReclaimTroopsPopup::OnReclaimClicked() {
    if (paid || !offer) return;
    if (!offer->TryPay()) return;
    paid = true;
    GetGameObject().SetActive(false);
    ReclaimAction.Invoke({});
}

// Only the bound references are listed; offer, paid, listening and the price are set at run time.
void ReclaimTroopsPopup::Describe(engine::reflect::TypeBuilder<ReclaimTroopsPopup>& type) {
    type.Field("reclaimText", &ReclaimTroopsPopup::reclaimText)
        .Field("diamondsText", &ReclaimTroopsPopup::diamondsText)
        .Field("buyImage", &ReclaimTroopsPopup::buyImage)
        .Field("buyButton", &ReclaimTroopsPopup::buyButton)
        .Field("canBuySprite", &ReclaimTroopsPopup::canBuySprite)
        .Field("cannotBuySprite", &ReclaimTroopsPopup::cannotBuySprite);
}

// ---- the battle popup

void BattleInfoPopup::OnCreated() {
    InfoPopup::OnCreated();
    // The listeners are added once in the popup's life. A second set would make one press act
    // twice.
    if (buttonsBound) return;
    buttonsBound = true;
    if (engine::Button* skip = skipButton.Get()) skip->OnClick.AddListener([this] { OnSkipClicked(); });
    if (engine::Button* yes = yesButton.Get())
        yes->OnClick.AddListener([this] {
            // The flag is read before Close and acted on after it, and only if the close went
            // through. The close button below has no such step, so the heirloom popup follows the
            // yes button alone.
            const bool heirloom = _showHeirloomRewardPopup;
            Close();
            if (IsClosed() && heirloom) ShowHeirloomRewardPopup();
        });
    if (engine::Button* close = closeButton.Get()) close->OnClick.AddListener([this] { Close(); });
}

// Pairs with OnDisable: reclaimListening tells whether reclaimListener is a live registration, so
// repeated enables add one listener only.
void BattleInfoPopup::OnEnable() {
    ReclaimTroopsPopup* reclaim = reclaimPopup.Get();
    if (!reclaim || reclaimListening) return;
    reclaimListening = true;
    reclaimListener = reclaim->ReclaimAction.AddListener([this] { OnReclaimSuccess(); });
}

void BattleInfoPopup::OnDisable() {
    // OnDestroy calls this again after a normal disable; the flag turns that second call into
    // nothing.
    if (!reclaimListening) return;
    reclaimListening = false;
    if (ReclaimTroopsPopup* reclaim = reclaimPopup.Get()) reclaim->ReclaimAction.RemoveListener(reclaimListener);
}

// The shower answers the event by restarting its rounds at skipRoundSpeed. The button is then
// hidden, since one skip covers the rest of the battle.
void BattleInfoPopup::OnSkipClicked() {
    SkipRoundsEvent.Invoke({});
    if (engine::Button* skip = skipButton.Get()) skip->GetGameObject().SetActive(false);
}

void BattleInfoPopup::OnLooseAction(const std::string& effect, ReclaimOffer* offer) {
    if (ReclaimTroopsPopup* reclaim = reclaimPopup.Get()) reclaim->ShowReclaimPanel(effect, offer);
}

// Skip and the two closing buttons are opposites: while rounds run only skip shows, and at the end
// only yes and close do. BattleShower passes false at the start and true at the end.
void BattleInfoPopup::AllowToClose(bool status) {
    AllowClosing = status;
    if (engine::Button* skip = skipButton.Get()) skip->GetGameObject().SetActive(!status);
    if (engine::Button* yes = yesButton.Get()) yes->GetGameObject().SetActive(status);
    if (engine::Button* close = closeButton.Get()) close->GetGameObject().SetActive(status);
}

// Returns null when the template or the container is missing, so callers must check. The scale is
// set to 1 whatever the new line got from its template or parent.
engine::GameObject* BattleInfoPopup::AddLine() {
    engine::RectTransform* container = _textContainer.Get();
    if (!resourseItemTemplate || !container) return nullptr;
    engine::GameObject* line = engine::Instantiate(*resourseItemTemplate, &container->GetGameObject());
    if (engine::RectTransform* rect = line ? engine::RectTransform::Of(*line) : nullptr) rect->SetLocalScale({1, 1, 1});
    return line;
}

// The name comes from Localization, else from the resource; an entry with neither is dropped and
// not recorded. A resource already listed is added to its line: 30 and then 12.5 of the same one
// gives a single line reading 42.5. Heirlooms are kept out of this merging and get a line each.
void BattleInfoPopup::AddResource(const RewardResultData& data) {
    std::string textId = data.Localization;
    if (textId.empty() && data.Resource) textId = data.Resource->NameLocId;
    if (textId.empty()) return;
    // A battle pays some goods from more than one table (the band's coins and the loot's): one line each.
    if (!data.IsThatAHeirloom && data.Resource)
        for (std::size_t i = 0; i < _rewards.size(); ++i) {
            RewardResultData& shown = _rewards[i];
            if (shown.IsThatAHeirloom || shown.Resource != data.Resource) continue;
            shown.Ammount += data.Ammount;
            // The label can be empty when no line could be built. The sum is kept in _rewards all
            // the same.
            if (FoundResourceLabel* label = _lines[i].Get())
                if (engine::Text* amount = label->ammount.Get()) amount->SetText(AmountText(shown.Ammount));
            return;
        }
    engine::GameObject* line = AddLine();
    auto* label = line ? line->GetComponent<FoundResourceLabel>() : nullptr;
    if (label) {
        if (data.IsThatAHeirloom) {
            if (engine::Text* amount = label->ammount.Get()) amount->SetText("");
            if (engine::Image* icon = label->icon.Get()) icon->GetGameObject().SetActive(false);
            // An heirloom's Localization is printed as it stands, not looked up as an id like the
            // names of other goods.
            if (engine::Text* name = label->resources.Get()) name->SetText("Heirloom \u2014 " + data.Localization);
            _showHeirloomRewardPopup = true;
        } else {
            if (engine::Text* name = label->resources.Get())
                name->SetText(LocalizationKeeper::Instance().Localize(textId));
            if (engine::Text* amount = label->ammount.Get()) amount->SetText(AmountText(data.Ammount));
            if (engine::Image* icon = label->icon.Get(); icon && data.Resource)
                icon->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(data.Resource->IconId, true));
        }
    }
    // Both lists grow together, even with a null label, because the merge above uses one index for
    // _rewards and _lines.
    _rewards.push_back(data);
    _lines.emplace_back(label);
}

// Shows at most two decimals and no trailing zeros: 12 gives "12" and 2.5 gives "2.5".
std::string BattleInfoPopup::AmountText(float amount) { return engine::text::ToString(amount, "0.##"); }

// The scroll comes last, so that it takes in the new lines and the blank one after them.
void BattleInfoPopup::AddResources(const std::vector<RewardResultData>& list) {
    for (const RewardResultData& data : list) AddResource(data);
    AddEmptyResource();
    ScrollToBottom();
}

void BattleInfoPopup::AddEmptyResource() {
    engine::GameObject* line = AddLine();
    if (!line) return;
    if (auto* label = line->GetComponent<FoundResourceLabel>()) {
        if (engine::Text* text = label->resources.Get()) text->SetText("");
        if (engine::Text* text = label->ammount.Get()) text->SetText("");
        if (engine::Image* icon = label->icon.Get()) icon->GetGameObject().SetActive(false);
    }
    if (auto* element = line->GetComponent<engine::LayoutElement>()) {
        element->SetMinHeight(30);
        element->SetPreferredHeight(30);
    }
}

void BattleInfoPopup::ShowHeirloomRewardPopup() {
    if (!_showHeirloomRewardPopup) return;
    // Cleared before showing, so that one battle's heirlooms bring up the popup once.
    _showHeirloomRewardPopup = false;
    if (PopupsController* popups = ScenePopups()) popups->Show(PopupsController::Type::HeirloomRewardPopup);
}

// The scroll happens at once, but the fitting waits for the end of the frame, when the layout of
// the new text is done. An inactive popup starts no coroutine and skips the fitting.
void BattleInfoPopup::SetText(const std::string& text) {
    InfoPopup::SetText(text);
    ScrollToBottom();
    if (GetGameObject().ActiveInHierarchy()) StartCoroutine(FitLater());
}

engine::Routine BattleInfoPopup::FitLater() {
    co_await engine::EndOfFrame();
    SetSameSizeAsContent();
    SchouldEnableScroll();
}

void BattleInfoPopup::ScrollToBottom() {
    // The layout must be brought up to date first, or the bottom would be that of the old content.
    // A normalized position of 0 is the bottom.
    engine::Canvas::ForceUpdateCanvases();
    if (engine::RectTransform* scroll = _scrollRect.Get())
        if (auto* rect = scroll->GetGameObject().GetComponent<engine::ScrollRect>()) rect->SetNormalizedPosition({0, 0});
}

// Scrolling is on only when the content is strictly higher than the view: 650 in a view of 400
// scrolls, 400 in 400 does not. Content that fits goes back to y 0, since ScrollToBottom may have
// moved it; x is kept.
void BattleInfoPopup::SchouldEnableScroll() {
    engine::RectTransform* scroll = _scrollRect.Get();
    engine::RectTransform* container = _textContainer.Get();
    if (!scroll || !container) return;
    auto* rect = scroll->GetGameObject().GetComponent<engine::ScrollRect>();
    const bool scrolls = scroll->GetRect().height < container->GetRect().height;
    if (rect) rect->SetVertical(scrolls);
    if (!scrolls) container->SetAnchoredPosition({container->AnchoredPosition().x, 0});
}

// Reached only after the offer was paid, so the close event finds the troops already kept. It is
// raised here before Close, and the OnClosed that follows a close then raises nothing more.
void BattleInfoPopup::OnReclaimSuccess() {
    engine::Debug::Log("OnReclaimSuccess");
    ReclaimEvent.Invoke({});
    engine::Debug::Log("ClosePopupEvent");
    RunClosePopupEvent();
    Close();
}

// A reclaim, a close and a destroy all lead here, and the first one wins. The flag is set before
// the event runs, so a listener that closes the popup can't raise it again.
void BattleInfoPopup::RunClosePopupEvent() {
    if (closeEventRun) return;
    closeEventRun = true;
    ClosePopupEvent.Invoke({});
}

void BattleInfoPopup::OnClosed() { RunClosePopupEvent(); }

// Destroyed without closing (a window change, the scene going): the battle
// counts as closed, so an unpaid loss still applies.
void BattleInfoPopup::OnDestroy() {
    // Raised while the popup is still whole, before its listener and its base are taken down.
    RunClosePopupEvent();
    OnDisable();
    InfoPopup::OnDestroy();
}

void BattleInfoPopup::Describe(engine::reflect::TypeBuilder<BattleInfoPopup>& type) {
    type.Base<InfoPopup>()
        .Field("yesButton", &BattleInfoPopup::yesButton)
        .Field("skipButton", &BattleInfoPopup::skipButton)
        .Field("closeButton", &BattleInfoPopup::closeButton)
        .Field("resourseItemTemplate", &BattleInfoPopup::resourseItemTemplate)
        .Field("reclaimPopup", &BattleInfoPopup::reclaimPopup);
}

// ---- the shower

BattleShower::BattleShower(std::unique_ptr<BattleSystem> battleSystem, CombatServices& combat)
    : _battleSystem(std::move(battleSystem)), services(combat) {
    // The callback holds a bare this, which works because the shower owns the battle system that
    // stores it.
    _battleSystem->LoseAction.push_back([this](const std::string& effect) { OnLoseAction(effect); });
}

// The popup can outlive the shower, and its events hold lambdas with a bare this, so they have to
// be removed here.
BattleShower::~BattleShower() { CloseBattleShower(); }

// The new popup is shown before the earlier one is closed. If the controller hands back the same
// popup, it stays open. _popup becomes null when the shown popup is not an InfoPopup. Returns null
// when the scene has no controller.
BasePopup* BattleShower::ShowPopupOf(PopupsController::Type type) {
    PopupsController* popups = ScenePopups();
    if (!popups) return nullptr;
    BasePopup* shown = popups->Show(type);
    if (InfoPopup* before = _popup.Get(); before && before != shown) {
        // The prompt goes; the battle popup itself is never closed for another.
        if (before != _battlePopup.Get()) before->Close();
    }
    _popup = dynamic_cast<InfoPopup*>(shown);
    return shown;
}

engine::Component* BattleShower::RoutineHost() {
    // On the app, so the rounds go on through window changes.
    if (App::isInstanceInited() || engine::FindObjectOfType<App>()) return App::Instance();
    return ScenePopups();
}

// An id without a row stands in for its own name. One leading "!" is cut from either, so an
// unknown "!guard" reads "guard".
std::string BattleShower::UnitName(const std::string& resourceId) {
    std::string name = resourceId;
    if (auto row = ResourcesKeeper::Instance().GetById(resourceId)) name = LocalizationKeeper::Instance().Localize(row->NameLocId);
    if (!name.empty() && name.front() == '!') name.erase(0, 1);
    return name;
}

void BattleShower::Flee() {
    if (auto* info = ShowPopup<InfoPopup>(PopupsController::Type::InfoPopup)) info->SetText("\nYou flee cowardly!\n");
}

// Does nothing without a host or once the battle has started. The routine itself sets started,
// after OnBattleStarts. The music begun here is stopped in OnBattleEnds.
void BattleShower::StartBattle() {
    engine::Component* host = RoutineHost();
    if (!host || started) return;
    battleRoutine = host->StartCoroutine(ShowBattleRoutine(shared_from_this(), usualRoundSpeed, false));
    if (services.Sounds) {
        services.Sounds->PlayBattleHorn();
        services.Sounds->PlayBattleMusic();
    }
}

bool BattleShower::Step() { return _battleSystem->Advance(); }

// The self parameter lives in the coroutine's frame and keeps the shower alive while rounds are
// pending. With resume true the opening is left out, so a skip goes on with the same popup and
// listeners.
engine::Routine BattleShower::ShowBattleRoutine(std::shared_ptr<BattleShower> self, float roundSpeed, bool resume) {
    if (!resume) {
        self->OnBattleStarts();
        self->started = true;
    }
    for (;;) {
        if (!self->Step()) {
            self->OnBattleEnds();
            co_return;
        }
        // Looked up again after every step, because the popup can be destroyed during the waits.
        // Without it the loop no longer waits, so the remaining rounds run in one go.
        BattleInfoPopup* popup = self->_battlePopup.Get();
        // Once the popup is gone the rest of the battle is fought unseen.
        if (!popup) continue;
        if (self->_battleSystem->Result) popup->SetText(self->_battleSystem->Result->LogText);
        if (self->_battleSystem->IsResultAdded) {
            popup->AddResources(self->_battleSystem->_rewardResources);
            // The pause after rewards does not depend on roundSpeed, so skipping doesn't shorten
            // it.
            co_await engine::WaitForSeconds(self->resultAddedSpeed);
        } else {
            co_await engine::WaitForSeconds(roundSpeed);
        }
    }
}

// Without a popup the battle still runs, just unseen. The three listener ids are kept for
// OnBattleEnds and CloseBattleShower to remove.
void BattleShower::OnBattleStarts() {
    _battlePopup = ShowPopup<BattleInfoPopup>(PopupsController::Type::BattleInfoPopup);
    BattleInfoPopup* popup = _battlePopup.Get();
    if (!popup) return;
    popup->AllowToClose(false);
    skipListener = popup->SkipRoundsEvent.AddListener([this] { OnSkipRounds(); });
    reclaimListener = popup->ReclaimEvent.AddListener([this] { OnReclaimEvent(); });
    closeListener = popup->ClosePopupEvent.AddListener([this] { OnClosePopupEvent(); });
}

void BattleShower::OnSkipRounds() {
    if (ended) return;
    // The old routine must stop before the new one starts, or two loops would step the same
    // battle.
    battleRoutine.Stop();
    if (engine::Component* host = RoutineHost())
        battleRoutine = host->StartCoroutine(ShowBattleRoutine(shared_from_this(), skipRoundSpeed, true));
}

void BattleShower::OnBattleEnds() {
    ended = true;
    if (services.Sounds) services.Sounds->StopBattleMusic();
    BattleInfoPopup* popup = _battlePopup.Get();
    if (!popup) {
        // Nobody saw the end: the battle counts as closed without a reclaim.
        OnClosePopupEvent();
        return;
    }
    popup->AllowToClose(true);
    // Only the skip listener goes now. The reclaim and close events come after the last round and
    // still have to reach the shower.
    popup->SkipRoundsEvent.RemoveListener(skipListener);
    if (_battleSystem->SetupFailed()) {
        // Nothing was fought: the battle's popup goes and the player is told why.
        popup->Close();
        if (auto* info = ShowPopup<InfoPopup>(PopupsController::Type::InfoPopup))
            info->SetText("\nThe army could not march: " + _battleSystem->SetupError() +
                          "\nWhat the expedition cost was given back.\n");
    }
}

void BattleShower::OnReclaimEvent() {
    // The offer already kept the troops when it was paid.
    engine::Debug::Log("Battle: troops reclaimed");
}

void BattleShower::OnClosePopupEvent() { _battleSystem->OnClose(); }

// The shower keeps the offer and lends the panel a pointer. A further loss frees the earlier
// offer, so the panel must be given the new one straight away, as here.
void BattleShower::OnLoseAction(const std::string& effect) {
    offer = std::make_unique<ReclaimOffer>(*_battleSystem, effect, services);
    if (BattleInfoPopup* popup = _battlePopup.Get()) popup->OnLooseAction(effect, offer.get());
}

void BattleShower::CloseBattleShower() {
    BattleInfoPopup* popup = _battlePopup.Get();
    if (!popup) return;
    popup->ReclaimEvent.RemoveListener(reclaimListener);
    popup->ClosePopupEvent.RemoveListener(closeListener);
    popup->SkipRoundsEvent.RemoveListener(skipListener);
}

// ---- the two prompts

namespace {

std::string OneDecimal(float value) { return engine::text::Format("{0:0.#}", value); }

}  // namespace

// Fills the prompt and returns; the battle starts only from its answer. Without a popups
// controller there is no prompt and no battle. With no preset enemies the heading stands with
// nothing under it.
void ExpeditionBattleShower::ShowBattleSelection() {
    const BattleSystem::UnitList* enemies = _battleSystem->PresetEnemyUnits();
    auto* prompt = ShowPopup<PromptPopup>(PopupsController::Type::PromptPopup);
    if (!prompt) return;
    std::string text = std::string("\n") + enemiesSubtitle + "\n";
    if (enemies)
        for (const auto& enemy : *enemies) {
            if (!enemy.Unit) continue;
            text += engine::text::Format("{0} {1} (Attack: {2:0.#}  Hp: {3:0.#})\n", enemy.Count,
                                         UnitName(enemy.Unit->ResourceId), enemy.Unit->Attack, enemy.Unit->Health);
        }
    text += std::string("\n") + youSubtitle + "\n";
    text += engine::text::Format("Total Attack: {0:0.#} Total HP: {1:0.#} Total Healing: {2:0.#}",
                                 _battleSystem->GetTroopsPower(), _battleSystem->GetTroopsHP(),
                                 _battleSystem->GetTroopsHeal());
    prompt->AddText(text);
    prompt->SetTitle(expeditionTitle);
    // The prompt keeps the battle until it is answered.
    prompt->Clicked = [self = shared_from_this()](bool yes) {
        // The cast holds because self was made from this very ExpeditionBattleShower.
        if (yes) self->StartBattle();
        else static_cast<ExpeditionBattleShower&>(*self).Flee();
    };
}

// Attack is printed as Power and health as Structure, each with at most one decimal.
std::string ExpansionBattleShower::FormatHealthAttack(float count, const std::string& name, float attack, float health) {
    return engine::text::Format("{0} {1} (Power: {2:0.#}  Structure: {3:0.#})\n", count, name, attack, health);
}

void ExpansionBattleShower::ShowBattleSelection() {
    const BattleSystem::UnitList* enemies = _battleSystem->PresetEnemyUnits();
    const BattleSystem::UnitList own = _battleSystem->GetPlayerUnits();
    auto* prompt = ShowPopup<PromptPopup>(PopupsController::Type::PromptPopup);
    if (!prompt) return;
    std::string text = std::string(startSubtitle) + "\n\n" + "\n" + enemiesSubtitle + "\n";
    if (enemies)
        for (const auto& enemy : *enemies)
            if (enemy.Unit)
                text += FormatHealthAttack(static_cast<float>(enemy.Count), UnitName(enemy.Unit->ResourceId),
                                           enemy.Unit->Attack, enemy.Unit->Health);
    text += std::string("\n") + youSubtitle + "\n";
    InventoryBridge& inventory = InventoryBridge::Instance();
    for (const auto& ship : own) {
        if (!ship.Unit) continue;
        // The inventory count is a share added on top: an Attack of 10 with 0.25 "power" gives 10
        // + 10 * 0.25 = 12.5, and a count of 0 leaves it at 10. Structure works the same way with
        // "shipstructure". Both are per ship, not multiplied by Count, and the enemies above are
        // listed without any bonus.
        const float power = ship.Unit->Attack + ship.Unit->Attack * inventory.GetCountOf("power");
        const float structure = ship.Unit->Health + ship.Unit->Health * inventory.GetCountOf("shipstructure");
        text += FormatHealthAttack(static_cast<float>(ship.Count), UnitName(ship.Unit->ResourceId), power, structure);
    }
    text += "\n" + engine::text::Format("Territory protected: {0}\n", _battleSystem->GetCapturedTerritory());
    prompt->AddText(text);
    prompt->SetTitle(expansionTitle);
    prompt->Clicked = [self = shared_from_this()](bool yes) {
        if (!yes) {
            static_cast<ExpansionBattleShower&>(*self).Flee();
            return;
        }
        self->StartBattle();
        // Counted when the player accepts, whatever the outcome of the battle; fleeing returns
        // earlier and adds nothing.
        InventoryBridge::Instance().AddToInventory("!expansions", 1, nullptr);
    };
}

REGISTER_TEMPLATE_COMPONENT(ReclaimTroopsPopup);
REGISTER_TEMPLATE_COMPONENT(BattleInfoPopup);
