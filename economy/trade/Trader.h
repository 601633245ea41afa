#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/analytics/ProgressEventSender.h"
#include "engine/rx/ReactiveCommand.h"
#include "framework/session/IPopupsController.h"
#include "framework/session/ISessionEvents.h"
#include "framework/session/IWindowHost.h"
#include "framework/singletons/TesselSingleton.h"
#include "framework/time/TimerEvent.h"

namespace engine::di {
class SignalBus;
}
class Timer;

struct TradeShipUpdateData {
    float TimeLeft = 0;
    float Amount = 0;
};

struct TradeShipEndedData {
    std::string ResourceId;
    float Amount = 0;
};

// The one-second timer of train trade.
class ITradeTimer {
public:
    virtual ~ITradeTimer() = default;
    virtual void InvokeByTimer(int seconds, std::function<void()> callback) = 0;
};

// Ship missions and train trade. A ship mission pays its supplies and goods
// all or nothing, runs for a trip time fixed at its start and delivers by the
// ratio of its pair; the running mission is kept in the preferences, so a
// game closed during a trip delivers on the next start. Trains spend coal and
// coins each second, both or neither, and deliver the chosen resource.
class Trader : public TesselSingleton<Trader> {
public:
    static constexpr const char* MissionKey = "TRADE_SHIP_MISSION";
    static constexpr const char* TransportationWindow = "TransportationWindow";

    struct Ratio {
        Ratio(std::string sell, std::string buy) : Sell(std::move(sell)), Buy(std::move(buy)) {}
        std::string Sell;
        std::string Buy;
    };

    Trader();
    ~Trader() override;

    // The popups, the window host and the event maker may be absent (tools, tests).
    void Construct(engine::di::SignalBus& signalBus, Session::IPopupsController& popups,
                   Session::IWindowHost& windowHost, Session::ISessionEvents& events);
    void SetServices(engine::di::SignalBus* signalBus, Session::IPopupsController* popups,
                     Session::IWindowHost* windowHost, Session::ISessionEvents* events);
    // Without one, the scene's Timer arms the train steps.
    void SetTradeTimer(ITradeTimer* timer) { tradeTimer = timer; }

    engine::ReactiveCommand<std::string> TradeShipStarted;
    engine::ReactiveCommand<TradeShipUpdateData> TradeShipUpdate;
    engine::ReactiveCommand<TradeShipEndedData> TradeShipEnded;

    bool ShipTrading() const { return _shipTrading; }
    bool TradingTrain() const { return _tradingTrain; }

    std::vector<std::string> GetItemsToSell() const;
    std::vector<std::string> GetShipItemsToBuy(const std::string& sellId) const;
    float GetTradeRatioForShip(const std::string& sell, const std::string& buy) const;
    float GetShipmentCost() const;
    float GetCrew() const;
    int GetShipsMaxCargo() const;
    float GetShipMaxResources() const;
    float GetAmountToGet(const std::string& resId, float count, const std::string& targetResId) const;
    int GetTradeTime() const;

    // Starts a mission; false, paying nothing, with the reason in the info popup.
    bool TradeShip(const std::string& sellId, const std::string& buyId, float amount);
    // The diamond speed-up: delivers at once, and only while a mission runs.
    bool FinishTrading();

    void TradeTrain(const std::string& resourceId);
    void StartTrainTrade();
    void StopTrainTrade();
    void StopTrainTrading() { _tradingTrain = false; }

    // One frame of the running mission, and the cargo-train check.
    void Tick(float deltaTime);
    // One train step; arms the next one while train trade is on.
    void InvokeTrade();
    // A mission kept from the last run: restored once, delivered when its time has passed.
    void RestoreMission();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FinishShipTrade(const std::string& sellId, const std::string& buyId);
    void GetHeirloom();
    void StartTradeTimer();
    void ShowMessage(const std::string& text);
    void StoreMission() const;
    void ForgetMission() const;

    engine::di::SignalBus* _signalBus = nullptr;
    Session::IPopupsController* popups = nullptr;
    Session::IWindowHost* windowHost = nullptr;
    ProgressEventSender progressEvents;
    ITradeTimer* tradeTimer = nullptr;
    Timer* hookedTimer = nullptr;
    TimerEvent::Handle gameStartHandle = TimerEvent::NoHandle;

    bool _tradingTrain = false;
    bool _subscribedToTrainTimer = false;
    std::string _tradingResource;
    float _shipTradeElapsed = 0;
    bool _shipTrading = false;
    int _tradeTime = 0;
    std::string _sellId;
    std::string _buyId;
    float _tradeResult = 0;
    int64_t _missionStartMs = 0;
    bool missionRestored = false;
};
