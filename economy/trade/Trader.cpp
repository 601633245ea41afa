/*
 * Runs two independent trades: one ship mission at a time and a train exchange each second.
 * TradeShip checks and pays, then fixes the result and trip time in fields and in PlayerPrefs.
 * Tick counts the trip up, and FinishTrading clears the mission before FinishShipTrade delivers
 * it. RestoreMission refills the same fields from PlayerPrefs after GameStart. Train trade goes
 * round between StartTradeTimer and InvokeTrade, where _subscribedToTrainTimer keeps a second
 * timer call from being armed while one is pending.
 */
#include "economy/trade/Trader.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Technologies.h"
#include "economy/trade/TradeKeepers.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/di/SignalBus.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormatter.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/formula/MathHelper.h"
#include "framework/session/IPopupsController.h"
#include "framework/session/IWindowHost.h"
#include "framework/signals/HeirloomSignals.h"
#include "framework/time/Timer.h"
#include "framework/util/RandomTool.h"

namespace {

float CountOf(const std::string& id) { return InventoryBridge::Instance().GetCountOf(id); }

// Costs are tested before anything is paid, so a refusal spends nothing.
bool CanSpend(const std::string& id, float amount) {
    // The last argument tells a trial from a payment: false here, true in Spend.
    return EffectsKeeper::Instance().TryUseEffect(Effect::CreateSpentResource(id, amount), false);
}

bool Spend(const std::string& id, float amount) {
    return EffectsKeeper::Instance().TryUseEffect(Effect::CreateSpentResource(id, amount), true);
}

class SceneTradeTimer final : public ITradeTimer {
public:
    void InvokeByTimer(int seconds, std::function<void()> callback) override {
        Timer* timer = Timer::Instance();
        if (!timer) return;
        timer->InvokeByTimer(seconds, [callback = std::move(callback)](const TimerEventArgs&) { callback(); });
    }
};

SceneTradeTimer& SceneTimer() {
    static SceneTradeTimer timer;
    return timer;
}

}  // namespace

Trader::Trader() = default;
Trader::~Trader() = default;

void Trader::Construct(engine::di::SignalBus& signalBus, Session::IPopupsController& popupsController,
                       Session::IWindowHost& host, Session::ISessionEvents& events) {
    SetServices(&signalBus, &popupsController, &host, &events);
}

void Trader::SetServices(engine::di::SignalBus* signalBus, Session::IPopupsController* popupsController,
                         Session::IWindowHost* host, Session::ISessionEvents* events) {
    _signalBus = signalBus;
    popups = popupsController;
    windowHost = host;
    progressEvents = ProgressEventSender(signalBus, events);
}

void Trader::Start() {
    // The kept mission is delivered once the profile is in place: the session
    // starts the clock (and raises GameStart) only then.
    hookedTimer = Timer::Instance();
    if (hookedTimer) {
        gameStartHandle = hookedTimer->SubscribeForEvent(TimerEventType::GameStart, [this](const TimerEventArgs&) {
            RestoreMission();
        });
    }
}

void Trader::OnDestroy() {
    // The timer may be gone or replaced by now, so the kept pointer is only compared until it
    // proves to be the live instance.
    if (hookedTimer && Timer::isInstanceInited() && Timer::Instance() == hookedTimer)
        hookedTimer->UnSubscribeFromEvent(TimerEventType::GameStart, gameStartHandle);
    hookedTimer = nullptr;
    TesselSingleton<Trader>::OnDestroy();
}

void Trader::Update() { Tick(engine::Time::DeltaTime()); }

// ---------------------------------------------------------------- queries

std::vector<std::string> Trader::GetItemsToSell() const {
    std::vector<std::string> ids;
    for (const auto& row : TradeKeeper::Instance().GetAllById("ship")) ids.push_back(row->SellId);
    return ids;
}

std::vector<std::string> Trader::GetShipItemsToBuy(const std::string& sellId) const {
    std::vector<std::string> ids;
    for (const auto& row : TradeKeeper::Instance().GetAllById("ship"))
        if (row->SellId == sellId) ids.push_back(row->BuyId);
    return ids;
}

float Trader::GetTradeRatioForShip(const std::string& sell, const std::string& buy) const {
    // The keeper takes the bought id first, so the two arguments change places here.
    return TradeKeeper::Instance().GetTradeRatio(buy, sell);
}

float Trader::GetShipmentCost() const {
    float sum = 0;
    for (const auto& ship : ShipKeeper::Instance()) sum += ship->SuppliesCost * ship->GetShipCount();
    return sum;
}

float Trader::GetCrew() const {
    float sum = 0;
    for (const auto& ship : ShipKeeper::Instance()) sum += ship->Crew * ship->GetShipCount();
    return sum;
}

int Trader::GetShipsMaxCargo() const {
    // A count above 1 is the whole factor, anything else is a share added to 1: 1.5 gives 1.5, 0.5
    // also gives 1.5, and 0 leaves the cargo unchanged.
    const float c = CountOf("cargocapacity");
    const float factor = c > 1 ? c : c + 1;
    float sum = 0;
    for (const auto& ship : ShipKeeper::Instance()) sum += factor * (ship->Cargo * ship->GetShipCount());
    return static_cast<int>(sum);
}

float Trader::GetShipMaxResources() const {
    float sum = 0;
    for (const auto& ship : ShipKeeper::Instance()) sum += ship->Cargo * ship->GetShipCount();
    return sum;
}

float Trader::GetAmountToGet(const std::string& resId, float count, const std::string& targetResId) const {
    // resId is looked up as the bought side and targetResId as the sold one: at a ratio of 0.5, a
    // count of 10 yields 5 of resId.
    return TradeKeeper::Instance().GetTradeRatio(resId, targetResId) * count;
}

int Trader::GetTradeTime() const {
    // The added 1 keeps the full 300 seconds without caravels. Two caravels at a coefficient of
    // 0.25 give a divisor of 1.5 and so 200 seconds. The Careening reduction comes off after
    // rounding, in whole seconds.
    const float divisor = CountOf("!caravel") * CountOf("caravel_travel_time_coef") + 1;
    // The default rounding mode rounds halves to even.
    int time = static_cast<int>(std::nearbyint(300.0f / divisor));
    if (Technologies::IsOpen("Careening")) time -= static_cast<int>(CountOf("careeing_travel_time_reduction"));
    return time;
}

// ---------------------------------------------------------------- ship missions

void Trader::ShowMessage(const std::string& text) {
    // Without popups the reason for a refusal still reaches the log.
    if (!popups) {
        engine::Debug::Log("[Trader] " + text);
        return;
    }
    if (auto* info = dynamic_cast<Session::IInfoPopup*>(popups->Show(Session::PopupType::InfoPopup))) info->SetText(text);
}

bool Trader::TradeShip(const std::string& sellId, const std::string& buyId, float amount) {
    // There is one set of mission fields, so a second start would overwrite the goods already
    // under way.
    if (_shipTrading) {
        ShowMessage("Your ships are already on a mission");
        return false;
    }
    const float ratio = GetTradeRatioForShip(sellId, buyId);
    engine::Debug::Log("SellID  " + sellId + "   buyId   " + buyId + "  amount   " + engine::text::ToString(amount));
    const float supplies = GetShipmentCost();
    const int tradeTime = GetTradeTime();
    TradeShipStarted.Execute(buyId);

    // NaN is not <= 0, so it needs the isfinite test to be refused.
    if (!std::isfinite(amount) || amount <= 0) {
        ShowMessage("Provide amount to sell");
        return false;
    }
    // Sailors are only compared with the crew needed; the mission does not spend them.
    if (CountOf("!sailor") < GetCrew()) {
        ShowMessage("Not enough crew");
        return false;
    }
    const float result = ratio * amount;
    // An unknown pair has ratio 0 and stops here. Writing !(ratio > 0) also refuses NaN, and the
    // second test refuses a product that overflowed to infinity.
    if (!(ratio > 0) || !std::isfinite(result)) {
        ShowMessage("No trade route for these goods");
        return false;
    }
    if (!CanSpend("supplies", supplies)) {
        ShowMessage("Not enough supplies");
        return false;
    }
    // Selling supplies: the cost and the goods come out of one stock.
    const bool goodsCovered = sellId == "supplies" ? CanSpend("supplies", supplies + amount) : CanSpend(sellId, amount);
    // With a cost of 30 and 50 supplies sold, the test above asks for 80; separate tests of 30 and
    // 50 would both pass on a stock of 60.
    if (!goodsCovered) {
        ShowMessage("Not enough items to sell");
        return false;
    }
    if (!Spend("supplies", supplies) || !Spend(sellId, amount)) {
        engine::Debug::LogError("[Trader] a tested cost could not be paid");
        return false;
    }

    // Result and trip time were worked out before the payment and are kept, so a later change of
    // ratio or fleet does not alter this delivery.
    _sellId = sellId;
    _buyId = buyId;
    _tradeResult = result;
    _tradeTime = tradeTime;
    _shipTradeElapsed = 0;
    _shipTrading = true;
    // Wall-clock time, unlike the frame-counted _shipTradeElapsed, goes on while the game is
    // closed; RestoreMission needs it.
    _missionStartMs = engine::Time::UtcNowMilliseconds();
    // Comes after the fields are set, because the record is built from them.
    StoreMission();
    // Subscribers that ask ShipTrading during this call get true.
    TradeShipStarted.Execute(buyId);
    progressEvents.Send("Trade_mission_started");
    return true;
}

void Trader::Tick(float deltaTime) {
    if (_shipTrading) {
        _shipTradeElapsed += deltaTime;
        const float left = std::max(0.0f, static_cast<float>(GetTradeTime()) - _shipTradeElapsed);
        TradeShipUpdate.Execute(TradeShipUpdateData{left, _tradeResult});
        // The stored trip time decides the end, and strictly: a trip of 300 seconds ends on the
        // first frame past 300.
        if (_shipTradeElapsed > static_cast<float>(_tradeTime)) FinishTrading();
    }
    // Losing the last cargo train only clears the flag; the pending timer call then ends the
    // chain.
    if (_tradingTrain && CountOf("!cargotrain") <= 0) StopTrainTrade();
}

bool Trader::FinishTrading() {
    // Keeps a speed-up that comes after the delivery from paying twice.
    if (!_shipTrading) return false;
    _shipTradeElapsed = 0;
    _tradeTime = 0;
    // The flag and the kept record go before the goods are handed out, so a subscriber calling
    // FinishTrading again, or a stop in between, cannot deliver twice. The ids and _tradeResult
    // stay, since the delivery reads them.
    _shipTrading = false;
    ForgetMission();
    FinishShipTrade(_sellId, _buyId);
    return true;
}

void Trader::FinishShipTrade(const std::string& /*sellId*/, const std::string& buyId) {
    if (Technologies::IsOpen("CulturalTrade") && RandomTool::NextBool(CountOf("cultural_trade_chance"))) {
        float bonus = 0;
        // Each kind counts by its number of ships: three with "+2" and one with "5" make 11, which
        // is then scaled by a random draw.
        for (const auto& ship : ShipKeeper::Instance()) bonus += ship->GetKnowledgeBonus() * ship->GetShipCount();
        InventoryBridge::Instance().AddToInventory("knowledge", bonus * RandomTool::NextSingle(), nullptr);
    }
    // The goods enter the inventory only at the end of this method, so subscribers should take the
    // amount from the event, not from the stock.
    TradeShipEnded.Execute(TradeShipEndedData{buyId, _tradeResult});
    // The "!completeTrade" item marks that a trade was ever finished. The first one earns an
    // heirloom for certain and can win another on the roll below.
    if (CountOf("!completeTrade") <= 0) {
        InventoryBridge::Instance().AddToInventory("!completeTrade", 1, nullptr);
        GetHeirloom();
    }
    if (MathParserTK::MathHelper::IsRandom(0.02f)) GetHeirloom();
    InventoryBridge::Instance().AddToInventory(buyId, _tradeResult, nullptr);
}

void Trader::GetHeirloom() {
    progressEvents.Send("Trading_heirloom_received");
    // The signal goes out whichever window is open; the popup appears only over the transportation
    // window.
    if (_signalBus) _signalBus->Fire(Signals::HeirloomSignals::GenerateHeirloom{});
    if (popups && windowHost && windowHost->CurrentWindow() == TransportationWindow)
        popups->Show(Session::PopupType::HeirloomRewardPopup);
}

// The key names must match those in RestoreMission, or missions already kept become unreadable.
void Trader::StoreMission() const {
    nlohmann::json record = {{"SellId", _sellId},          {"BuyId", _buyId},
                             {"TradeResult", _tradeResult}, {"TradeTime", _tradeTime},
                             {"StartMs", _missionStartMs}};
    engine::PlayerPrefs::SetString(MissionKey, record.dump());
    engine::PlayerPrefs::Save();
}

void Trader::ForgetMission() const {
    // Avoids writing the preferences when nothing is kept.
    if (!engine::PlayerPrefs::HasKey(MissionKey)) return;
    engine::PlayerPrefs::DeleteKey(MissionKey);
    engine::PlayerPrefs::Save();
}

void Trader::RestoreMission() {
    if (missionRestored) return;
    // Set before anything else, so a repeated GameStart does not restore a second time.
    missionRestored = true;
    if (_shipTrading || !engine::PlayerPrefs::HasKey(MissionKey)) return;
    const std::string text = engine::PlayerPrefs::GetString(MissionKey, "");
    try {
        nlohmann::json record = nlohmann::json::parse(text);
        // at() throws on a missing key and get() on a wrong type; both end in the catch below.
        const float result = record.at("TradeResult").get<float>();
        const int tradeTime = record.at("TradeTime").get<int>();
        if (!std::isfinite(result) || result < 0) throw std::runtime_error("bad amount");
        // A throw from here on can leave some fields changed. They stay unused, as _shipTrading is
        // still false and TradeShip sets them all anew.
        _sellId = record.at("SellId").get<std::string>();
        _buyId = record.at("BuyId").get<std::string>();
        _tradeResult = result;
        _tradeTime = tradeTime;
        _missionStartMs = record.at("StartMs").get<int64_t>();
    } catch (const std::exception& e) {
        // Kept aside in the log, never silently dropped.
        engine::Debug::LogError(std::string("[Trader] the kept ship mission cannot be read (") + e.what() + "): " + text);
        engine::PlayerPrefs::DeleteKey(MissionKey);
        return;
    }
    // Started 100,000 ms ago, a trip of 300 seconds goes on at 100; started 450,000 ms ago, it is
    // delivered at once below. A clock set back gives a negative span, which counts as 0.
    const double elapsed = static_cast<double>(engine::Time::UtcNowMilliseconds() - _missionStartMs) / 1000.0;
    _shipTradeElapsed = static_cast<float>(std::max(0.0, elapsed));
    _shipTrading = true;
    engine::Debug::Log("[Trader] ship mission for " + _buyId + " restored");
    if (_shipTradeElapsed > static_cast<float>(_tradeTime)) FinishTrading();
}

// ---------------------------------------------------------------- trains

void Trader::TradeTrain(const std::string& resourceId) {
    _tradingResource = resourceId;
    _tradingTrain = true;
    // With a call already pending, only the resource changes, and that call picks it up.
    if (!_subscribedToTrainTimer) StartTradeTimer();
}

// Goes on with the resource last given to TradeTrain.
void Trader::StartTrainTrade() {
    _tradingTrain = true;
    if (!_subscribedToTrainTimer) StartTradeTimer();
}

// The pending timer call is not cancelled: it finds the flag off and does not re-arm. A restart
// before then reuses it.
void Trader::StopTrainTrade() { _tradingTrain = false; }

void Trader::StartTradeTimer() {
    _subscribedToTrainTimer = true;
    ITradeTimer& timer = tradeTimer ? *tradeTimer : SceneTimer();
    // The callback can outlive this object, so it holds a handle and does nothing once the trader
    // is gone.
    engine::Handle<Trader> self = engine::Handle<Trader>(this);
    timer.InvokeByTimer(1, [self] {
        if (Trader* trader = self.Get()) trader->InvokeTrade();
    });
}

void Trader::InvokeTrade() {
    // This call is used up, so the flag must drop before trade can be armed again, here or by a
    // later start.
    _subscribedToTrainTimer = false;
    if (!_tradingTrain) return;
    const float trains = CountOf("trains");
    // The table values are per minute and a step is one second: 3 trains at 20 coal use 1 coal a
    // step, and at a ratio of 40 they bring 2 of the resource.
    const float coal = trains * CountOf("coal_per_train") / 60;
    const float coins = trains * CountOf("coin_per_train") / 60;
    const float ratio = TradeKeeper::Instance().GetTrainTradeRatio(_tradingResource);
    // Both costs or neither, and nothing for a resource the trains cannot fetch.
    if (ratio > 0 && CanSpend("coal", coal) && CanSpend("coin", coins)) {
        Spend("coal", coal);
        Spend("coin", coins);
        InventoryBridge::Instance().AddToInventory(_tradingResource, trains * ratio / 60, nullptr);
    }
    // Arms again even after a step that paid nothing, so trade resumes by itself once coal and
    // coins are back.
    StartTradeTimer();
}
