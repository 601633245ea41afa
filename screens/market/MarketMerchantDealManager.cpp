/*
 * Keeps the merchant's offer on screen in step with MerchantManager and turns two buttons into
 * calls on it. Awake hooks the buttons and the manager's OnUpdate; that signal, a one-second tick
 * and OnEnable all end in UpdateLabels, which reads the deal, the coins and the timer afresh.
 * Taking a deal blanks the offer and then hands over to the manager, while a refresh pays first
 * and then goes through the manager's timer callback. OnDestroy has to drop the OnUpdate listener,
 * because its lambda holds a bare pointer to this component.
 */
#include "screens/market/MarketMerchantDealManager.h"

#include <cmath>

#include "economy/inventory/InventoryBridge.h"
#include "economy/merchant/MerchantManager.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Format.h"
#include "engine/ui/RectTransform.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/time/Timer.h"
#include "framework/time/TimerEventArgs.h"
#include "screens/market/MarketWindow.h"

namespace {

// A label the template leaves unset is skipped, so callers need no test of their own.
void Write(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

void SwitchOff(const engine::Handle<NewIconWithParticles>& effect) {
    if (NewIconWithParticles* e = effect.Get()) e->Deactivate();
}

}  // namespace

std::string MarketMerchantDealManager::CountdownText(int64_t secondsLeft) {
    // A countdown past its end reads as zero.
    if (secondsLeft < 0) secondsLeft = 0;
    // 125 seconds read as 02:05. The backslashes make the colon plain text within the time format.
    return engine::text::Format("New merchant arrives in {0:mm\\:ss}", engine::TimeSpan::FromSeconds(double(secondsLeft)));
}

// Looked up at each call and not cached. The result can be null, so callers test it.
IMarketServices* MarketMerchantDealManager::services() { return Services ? Services : FindMarketServices(*this); }

void MarketMerchantDealManager::Awake() {
    if (engine::Button* buy = BuyButton.Get()) {
        buyButtonImage = buy->GetGameObject().GetComponent<engine::Image>();
        buy->OnClick.AddListener([this] { MakeDeal(); });
    }
    if (engine::Button* refresh = RefreshButton.Get()) refresh->OnClick.AddListener([this] { RefreshPressed(); });
    if (MerchantManager* merchant = MerchantManager::Instance()) {
        // Tells OnDestroy that there is a listener to remove; the id alone could not, as nothing
        // here says that 0 is never a real one.
        listening = true;
        updateListener = merchant->OnUpdate.AddListener([this] { UpdateLabels(); });
    }
    UpdateLabels();
}

void MarketMerchantDealManager::OnDestroy() {
    if (!listening) return;
    listening = false;
    // Asks whether the manager exists before fetching it, as it may be gone before this panel is.
    if (MerchantManager::isInstanceInited())
        if (MerchantManager* merchant = MerchantManager::Instance()) merchant->OnUpdate.RemoveListener(updateListener);
}

void MarketMerchantDealManager::Update() {
    sinceRedraw += engine::Time::DeltaTime();
    if (sinceRedraw < 1) return;
    // Takes off whole seconds and keeps the fraction. If a slow frame brings the sum to 2.5, there
    // is one redraw and 0.5 is carried on, so the ticks keep their pace and missed ones are not
    // made up.
    sinceRedraw -= std::floor(sinceRedraw);
    UpdateLabels();
}

void MarketMerchantDealManager::OnEnable() {
    UpdateLabels();
    NewIconWithParticles* sparkle = firstShowMerchantEffect.Get();
    if (!sparkle) return;
    // With no services the merchant counts as not yet seen, so the sparkle plays. The flag itself
    // is set by MarketWindow when the player scrolls down.
    IMarketServices* s = services();
    if (s && s->MerchantNewItemSaw())
        sparkle->Deactivate();
    else
        sparkle->Activate();
}

void MarketMerchantDealManager::OnDisable() {
    IMarketServices* s = services();
    if (s && s->MerchantNewItemSaw()) SwitchOff(firstShowMerchantEffect);
}

void MarketMerchantDealManager::UpdateLabels() {
    if (!MerchantManager::isInstanceInited()) return;
    MerchantManager* merchant = MerchantManager::Instance();
    if (!merchant) return;
    // The times are in milliseconds and the division drops the rest, so 59,999 left reads as 59
    // seconds. Written before the deal is looked at, so the countdown runs on even with no offer.
    Write(NewMerchantInfoLabel, CountdownText((merchant->NextMerchantTime() - Timer::GetTimestamp()) / 1000));
    const auto& deal = merchant->CurrentDeal();
    if (!deal) return;
    // Rounded to two decimals, 12.346 becoming 12.35. The label and the test for the button below
    // both use this rounded figure, so they agree.
    const float coins = std::round(InventoryBridge::Instance().GetCountOf("coin") * 100) / 100;
    // Capped at the price: 250 coins against a cost of 100 read 100/100.
    const float shown = std::min(static_cast<float>(deal->Cost), coins);
    Write(CoinLabel, engine::text::Format("{0}/{1}", shown, deal->Cost));
    Write(DealLabel, deal->Localize());
    GameResourcesKeeper& icons = GameResourcesKeeper::Instance();
    if (engine::Image* icon = ResIcon.Get()) {
        auto row = ResourcesKeeper::Instance().GetById(deal->ResourceId);
        // With no row for the resource, its own id serves as the icon id.
        icon->SetSprite(icons.GetSpriteById(row ? row->IconId : deal->ResourceId, true));
    }
    if (engine::Image* icon = CoinIcon.Get()) {
        auto row = ResourcesKeeper::Instance().GetById("coin");
        icon->SetSprite(icons.GetSpriteById(row ? row->IconId : "coin", true));
    }
    Write(ResName, "");
    if (coins >= static_cast<float>(deal->Cost))
        UpdateBuyPanel(true, canDealState, canDealColor);
    else
        UpdateBuyPanel(false, cannotDealState, cannotDealColor);
}

void MarketMerchantDealManager::UpdateBuyPanel(bool interactable, const std::shared_ptr<engine::Sprite>& stateSprite,
                                               engine::Color stateColor) {
    if (engine::Button* buy = BuyButton.Get()) buy->SetInteractable(interactable);
    if (engine::Image* image = buyButtonImage.Get()) image->SetSprite(stateSprite);
    if (engine::Image* back = BuyPanelBack.Get()) back->SetColor(stateColor);
}

// Borrows the sprite for an offer that can't be paid but has a back colour of its own. It lasts
// until UpdateLabels next finds a deal; the countdown is left alone.
void MarketMerchantDealManager::StopNextDeal() {
    Write(DealLabel, "");
    Write(CoinLabel, "");
    if (engine::Image* icon = ResIcon.Get()) icon->SetSprite(nullptr);
    UpdateBuyPanel(false, cannotDealState, dealMadeColor);
}

void MarketMerchantDealManager::MakeDeal() {
    // Blanked before the manager acts, so that a redraw set off by its OnUpdate lands on top of
    // the blank and is not wiped by it.
    StopNextDeal();
    if (MerchantManager* merchant = MerchantManager::Instance()) {
        const engine::RectTransform* from = nullptr;
        if (engine::Button* buy = BuyButton.Get()) from = engine::RectTransform::Of(buy->GetGameObject());
        merchant->MakeDeal(from);
    }
    SwitchOff(firstShowMerchantEffect);
}

void MarketMerchantDealManager::RefreshPressed() {
    // The last argument asks for the spending itself, so the test and the payment are one call and
    // OnRefresh runs only once the diamond is gone.
    if (EffectsKeeper::Instance().TryUseEffect(Effect::CreateSpentResource("diamond", 1), true)) {
        OnRefresh();
        return;
    }
    if (IMarketServices* s = services()) s->ShowInfo("Not enough diamonds");
}

void MarketMerchantDealManager::OnRefresh() {
    // Nothing is redrawn here: the labels catch up through OnUpdate or the next one-second tick.
    if (MerchantManager* merchant = MerchantManager::Instance())
        merchant->TimerRestartCallback(TimerEventArgs(Timer::GetTimestamp(), 0, TimerEventType::None));
    SwitchOff(firstShowMerchantEffect);
}

void MarketMerchantDealManager::Describe(engine::reflect::TypeBuilder<MarketMerchantDealManager>& type) {
    type.Field("NewMerchantInfoLabel", &MarketMerchantDealManager::NewMerchantInfoLabel)
        .Field("DealLabel", &MarketMerchantDealManager::DealLabel)
        .Field("CoinLabel", &MarketMerchantDealManager::CoinLabel)
        .Field("ResName", &MarketMerchantDealManager::ResName)
        .Field("ResIcon", &MarketMerchantDealManager::ResIcon)
        .Field("CoinIcon", &MarketMerchantDealManager::CoinIcon)
        .Field("BuyButton", &MarketMerchantDealManager::BuyButton)
        .Field("RefreshButton", &MarketMerchantDealManager::RefreshButton)
        .Field("BuyPanelBack", &MarketMerchantDealManager::BuyPanelBack)
        .Field("canDealColor", &MarketMerchantDealManager::canDealColor)
        .Field("cannotDealColor", &MarketMerchantDealManager::cannotDealColor)
        .Field("dealMadeColor", &MarketMerchantDealManager::dealMadeColor)
        .Field("canDealState", &MarketMerchantDealManager::canDealState)
        .Field("cannotDealState", &MarketMerchantDealManager::cannotDealState)
        .Field("firstShowMerchantEffect", &MarketMerchantDealManager::firstShowMerchantEffect);
}

REGISTER_TEMPLATE_COMPONENT(MarketMerchantDealManager);
