#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/CombatServices.h"
#include "engine/core/Handle.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/panel/HintPanelController.h"
#include "screens/panel/HintPanelWindow.h"
#include "ui/lists/UIQueryPairListCreator.h"
#include "ui/popups/PromptPopup.h"
#include "ui/widgets/BaseNewIcon.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class BasePopup;
class BattleShower;
class CombatContext;
class TabInfoLabel;

// What the docks need beyond the model: popups by name, sounds, the profile's
// two "new" flags and the sea expansion. The game binds it.
class ITransportServices {
public:
    virtual ~ITransportServices() = default;
    virtual void PlayClickSound() = 0;
    virtual void ShowInfo(const std::string& text) = 0;
    // The popup of that type ("TradeMissionPopup", ...), null when none could be shown.
    virtual BasePopup* ShowPopup(const std::string& type) = 0;
    virtual bool TradeMissionNewItem() const = 0;
    virtual void SetTradeMissionNewItem(bool value) = 0;
    virtual bool SeaExpansionNewItem() const = 0;
    virtual void SetSeaExpansionNewItem(bool value) = 0;
};

class ITransportServicesHolder {
public:
    virtual ~ITransportServicesHolder() = default;
    virtual ITransportServices* TransportServices() = 0;
};

// The docks services of the nearest ancestor that holds them; null in a bare scene.
ITransportServices* FindTransportServices(engine::Component& from);

// The docks: trains and ships to buy, the ship trade mission with its
// progress and speed-up, the train trade and the way to sea expansion.
class TransportationWindow : public HintPanelWindow, public ITransportServicesHolder {
public:
    static constexpr const char* ClassName = "TransportationWindow";

    engine::Handle<engine::GameObject> ExpansionLock;
    engine::Handle<engine::GameObject> TrainsRootHeader;
    engine::Handle<engine::GameObject> TrainsRoot;
    engine::Handle<TabInfoLabel> TrainsHeaderLabel;
    engine::Handle<TabInfoLabel> ShipsHeaderLabel;
    engine::Handle<engine::Text> TradeResultText;
    engine::Handle<engine::Text> TradeProcessText;
    engine::Handle<engine::Image> TradeResultIcon;
    engine::Handle<NewIconWithParticles> tradeMissionEffect;
    engine::Handle<NewIconWithParticles> battleExpeditionEffect;
    engine::Handle<engine::Button> _tradeButton;
    engine::Handle<engine::Button> _expansionButton;
    engine::Handle<engine::Button> _trainTradeButton;
    std::string _shipsMedIconPath = "Icons/Resource Icons med/icon_ships_med";
    std::string _trainMedIconPath = "Icons/Resource Icons med/icon_trains_med";

    void Construct(engine::di::SignalBus& signalBus, std::vector<IHintPanelServices*> panels,
                   std::vector<ITransportServices*> transport, std::vector<CombatContext*> combatContexts);
    void SetCombatServices(CombatServices& services) { combat = &services; }
    void SetTransportServices(ITransportServices* services) { transportServices = services; }
    ITransportServices* TransportServices() override { return transportServices; }

    std::string GetTextId() const override { return "transportation_info"; }
    void UpdateHeaders();
    void DisableResultTexts();
    void CheckBattleExpeditionReadiness(bool isExpansionOpenRuleActive);
    void StartShipTrade();
    void StartExpansion();
    void StartTrainTrade();
    void OnSpeedByDiamond();
    void OnPopupClosed();
    SpeedUpTradePopup* OpenSpeedUpPopup() const;
    // The sea battle the last expansion started; null before one.
    BattleShower* ExpansionShower() const { return _battleShower.get(); }

    // "Time: m:s.s" for the time left of a running trade.
    static std::string TimeLeftText(float timeLeft);

    static void Describe(engine::reflect::TypeBuilder<TransportationWindow>& type);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Write(const engine::Handle<engine::Text>& label, const std::string& text);
    ITransportServices* transportServices = nullptr;
    CombatServices noCombat;
    CombatServices* combat = &noCombat;
    std::shared_ptr<BattleShower> _battleShower;
    engine::CompositeDisposable tradeStreams;
    engine::Handle<SpeedUpTradePopup> _tradeSpeedUpPopup;
    uint64_t addListener = 0;
    bool listening = false;
};

// Switches the trade sparkle off for good once the player has tapped trade.
class TransportationNewEffects : public engine::Component {
public:
    engine::Handle<NewIconWithParticles> tradeMissionEffect;
    engine::Handle<NewIconWithParticles> battleExpeditionEffect;
    static void Describe(engine::reflect::TypeBuilder<TransportationNewEffects>& type);

protected:
    void OnEnable() override;
};

// The buy panel of a ship: plus buys one while the fleet has room, minus sells one back.
class ShipsHintPanel : public HintPanelController {
public:
    engine::Handle<engine::Button> MinusButton;
    engine::Handle<engine::Image> MinusButtonSprite;
    engine::Color DisabledButtonColor{0.54f, 0.56f, 0.6f, 1};
    engine::Color EnabledButtonColor{1, 1, 1, 1};
    engine::Handle<engine::Button> PlusButton;
    std::string _shipModificatorType = "Dock";

    void FillData(const std::shared_ptr<Modification>& modification) override;
    virtual bool IsPlusButtonAvailable();
    virtual bool IsMinusButtonAvailable();
    void Buy();
    void OnMinusBtnClick();
    void UpdateButtonsState();

    static void Describe(engine::reflect::TypeBuilder<ShipsHintPanel>& type);

protected:
    void Start() override;
    void OnEnable() override;
    std::vector<std::shared_ptr<Effect>> GetOnceEffects(const std::shared_ptr<Modification>& row) override;
    virtual const char* BuyLogLine() const { return "Jobs.BuySuccess.ProgressSave."; }
    // The panel's buy look, as affordability shows it.
    void ShowLook(bool can);
};

// The buy panel of a train: as the ship's, against the train capacity.
class TransportHintController : public ShipsHintPanel {
public:
    std::string _trainModificatorType = "Train";

    bool IsPlusButtonAvailable() override;
    bool IsMinusButtonAvailable() override;

    static void Describe(engine::reflect::TypeBuilder<TransportHintController>& type);

protected:
    std::vector<std::shared_ptr<Effect>> GetOnceEffects(const std::shared_ptr<Modification>& row) override {
        return HintPanelController::GetOnceEffects(row);
    }
    const char* BuyLogLine() const override { return "Jobs.BuySuccess."; }
};

// A plain train buy panel: refuses a purchase once more than three trains are owned.
class TrainsHintPanel : public HintPanelController {
public:
    void OnBuy() override;
    // Whole trains owned, over every "TrainGetted" row.
    static int OwnedTrains();
    static void Describe(engine::reflect::TypeBuilder<TrainsHintPanel>& type);
};

// The ships of the docks, by sort order.
class ShipPairListCreator : public UIQueryPairListCreator {
public:
    bool NeedProcessThisObject(const Item& item) override;
    void PostprocessFoundItems(Items& items) override;
    static void Describe(engine::reflect::TypeBuilder<ShipPairListCreator>& type);
};
