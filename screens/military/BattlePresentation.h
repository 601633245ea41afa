#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/CombatServices.h"
#include "economy/rewards/RewardResultData.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/keepers/KeeperEvent.h"
#include "ui/popups/InfoPopup.h"
#include "ui/popups/PopupsController.h"
#include "ui/widgets/Holders.h"

namespace engine {
class Template;
}
class BattleSystem;
class Effect;
class ReclaimOffer;

// The popups of the running scene, or null where it has none.
PopupsController* ScenePopups();

// The offer inside a lost battle's popup to buy the troops back.
class ReclaimTroopsPopup : public engine::Component {
public:
    KeeperEvent<> ReclaimAction;
    engine::Handle<engine::Text> reclaimText;
    engine::Handle<engine::Text> diamondsText;
    engine::Handle<engine::Image> buyImage;
    engine::Handle<engine::Button> buyButton;
    std::shared_ptr<engine::Sprite> canBuySprite;
    std::shared_ptr<engine::Sprite> cannotBuySprite;

    // offer: this battle's one offer (paid at most once); null shows the price only.
    void ShowReclaimPanel(const std::string& effect, ReclaimOffer* offer);
    // Pays once when the diamonds cover the price; further taps do nothing.
    void OnReclaimClicked();
    int Price() const { return _numberOfDiamonds; }
    bool Paid() const { return paid; }

    static void Describe(engine::reflect::TypeBuilder<ReclaimTroopsPopup>& type);

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateLook();

    std::shared_ptr<Effect> _reclaimEffect;
    int _numberOfDiamonds = 0;
    ReclaimOffer* offer = nullptr;
    bool paid = false;
    bool listening = false;
};

// The battle's log as it is fought, its find, and the reclaim offer after a loss.
class BattleInfoPopup : public InfoPopup {
public:
    static constexpr const char* ClassName = "BattleInfoPopup";

    KeeperEvent<> SkipRoundsEvent;
    KeeperEvent<> ReclaimEvent;
    KeeperEvent<> ClosePopupEvent;
    engine::Handle<engine::Button> yesButton;
    engine::Handle<engine::Button> skipButton;
    engine::Handle<engine::Button> closeButton;
    std::shared_ptr<engine::Template> resourseItemTemplate;
    engine::Handle<ReclaimTroopsPopup> reclaimPopup;

    engine::Button* YesButton() const { return yesButton.Get(); }
    const std::vector<RewardResultData>& Rewards() const { return _rewards; }
    bool HeirloomLineShown() const { return _showHeirloomRewardPopup; }

    void OnSkipClicked();
    void OnLooseAction(const std::string& effect, ReclaimOffer* offer);
    void AllowToClose(bool status) override;
    void AddResource(const RewardResultData& data);
    void AddResources(const std::vector<RewardResultData>& list);
    void AddEmptyResource();
    // A find's amount: whole counts without decimals, at most two places.
    static std::string AmountText(float amount);
    void ShowHeirloomRewardPopup();
    void SetText(const std::string& text) override;
    void ScrollToBottom();
    void SchouldEnableScroll();
    void OnReclaimSuccess();

    static void Describe(engine::reflect::TypeBuilder<BattleInfoPopup>& type);

protected:
    void OnCreated() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnClosed() override;
    void OnDestroy() override;

private:
    engine::Routine FitLater();
    void RunClosePopupEvent();
    engine::GameObject* AddLine();

    std::vector<RewardResultData> _rewards;
    std::vector<engine::Handle<FoundResourceLabel>> _lines;
    bool _showHeirloomRewardPopup = false;
    bool closeEventRun = false;
    bool buttonsBound = false;
    uint64_t reclaimListener = 0;
    bool reclaimListening = false;
};

// The controller of one battle: the prompt before it, the popup that shows it
// round by round, the reclaim offer after a loss. Keeps itself alive while its
// round routine runs.
class BattleShower : public std::enable_shared_from_this<BattleShower> {
public:
    static constexpr const char* enemiesSubtitle = "Enemies:";
    static constexpr const char* youSubtitle = "You:";

    float resultAddedSpeed = 0.1f;
    float skipRoundSpeed = 0.2f;
    float usualRoundSpeed = 3;

    BattleShower(std::unique_ptr<BattleSystem> battleSystem, CombatServices& services);
    virtual ~BattleShower();
    BattleShower(const BattleShower&) = delete;
    BattleShower& operator=(const BattleShower&) = delete;

    virtual void ShowBattleSelection() {}

    BattleSystem& Battle() { return *_battleSystem; }
    BattleInfoPopup* BattlePopup() const { return _battlePopup.Get(); }
    InfoPopup* LastPopup() const { return _popup.Get(); }
    bool RoundsRunning() const { return battleRoutine.IsRunning(); }

    // The answer "yes" to the prompt: the battle starts.
    void StartBattle();
    void OnBattleStarts();
    void OnBattleEnds();
    void OnSkipRounds();
    void OnReclaimEvent();
    void OnClosePopupEvent();
    void OnLoseAction(const std::string& effect);
    void CloseBattleShower();

    template <typename T>
    T* ShowPopup(PopupsController::Type type) {
        return dynamic_cast<T*>(ShowPopupOf(type));
    }

protected:
    static std::string UnitName(const std::string& resourceId);
    void Flee();

    std::unique_ptr<BattleSystem> _battleSystem;
    CombatServices& services;

private:
    static engine::Routine ShowBattleRoutine(std::shared_ptr<BattleShower> self, float roundSpeed, bool resume);
    BasePopup* ShowPopupOf(PopupsController::Type type);
    engine::Component* RoutineHost();
    // One round step: false once the battle is over.
    bool Step();

    engine::Handle<InfoPopup> _popup;
    engine::Handle<BattleInfoPopup> _battlePopup;
    engine::RoutineHandle battleRoutine;
    std::unique_ptr<ReclaimOffer> offer;
    bool started = false;
    bool ended = false;
    uint64_t skipListener = 0;
    uint64_t reclaimListener = 0;
    uint64_t closeListener = 0;
};

// The land battle of an expedition.
class ExpeditionBattleShower final : public BattleShower {
public:
    static constexpr const char* expeditionTitle = "EXPEDITION";
    using BattleShower::BattleShower;
    void ShowBattleSelection() override;
};

// The sea battle of an expansion.
class ExpansionBattleShower final : public BattleShower {
public:
    static constexpr const char* expansionTitle = "EXPANSION";
    static constexpr const char* startSubtitle = "\nIf you lose, all your ships will be lost.";
    using BattleShower::BattleShower;
    void ShowBattleSelection() override;
    static std::string FormatHealthAttack(float count, const std::string& name, float attack, float health);
};
