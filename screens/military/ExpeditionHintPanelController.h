/*
 * Declares the panel that prices an expedition and starts it. Its methods share one services
 * pointer, which begins at an empty set and is moved by Construct or SetCombatServices. Refreshes
 * from purchases, item updates and the buy action all pass through FillData, and StartExpedition
 * stores the battle it opens here.
 */
#pragma once

#include <memory>
#include <vector>

#include "combat/CombatServices.h"
#include "combat/expedition/Expedition.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "screens/panel/HintPanelController.h"
#include "ui/widgets/BaseNewIcon.h"

class BattleShower;
class BattleInfoPopup;
class CombatContext;

// The expedition entry of the military window: what it costs, what the army
// is worth, what is still missing, and the start.
class ExpeditionHintPanelController : public HintPanelController {
public:
    engine::Handle<engine::Button> _startExpeditionButton;
    engine::Handle<engine::Text> _requirementsText;
    engine::Handle<engine::Text> _attack;
    engine::Handle<engine::Text> _health;
    engine::Handle<engine::Text> _heal;
    engine::Handle<engine::Image> _attackIcon;
    engine::Handle<engine::Image> _healthIcon;
    engine::Handle<engine::Image> _healIcon;
    engine::Handle<NewIconWithParticles> newEffectIcon;
    engine::Handle<engine::GameObject> HealingRoot;

    void Construct(std::vector<CombatContext*> combat);
    // Tests and tools hand the services in directly.
    void SetCombatServices(CombatServices& services) { combat = &services; }

    engine::GameObject* StartButton() const;
    void FillData();
    void FillData(const std::shared_ptr<Modification>&) override { FillData(); }
    void CheckRequirements();
    void UpdateAvailability();
    void OnBuy() override;
    void StartExpedition();
    void ShowExpeditionResources(const Expedition::Result& result);
    static bool IsFoundReward(const Expedition::Result& result);
    void DeactivateNewItem();
    // Null until an expedition first leads to a battle; afterwards it keeps the latest one, even
    // when that battle is over.
    const std::shared_ptr<BattleShower>& LastBattle() const { return _battleShower; }

    static void Describe(engine::reflect::TypeBuilder<ExpeditionHintPanelController>& type);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateView(const std::shared_ptr<KeeperItem>& item) override;

private:
    CombatServices noServices;
    // Never null: it points at the empty set above until real services arrive, so methods use it
    // unchecked.
    CombatServices* combat = &noServices;
    std::shared_ptr<BattleShower> _battleShower;
    engine::DateTime enableWindowTime;
    // Until this is true enableWindowTime holds no real opening time, and OnDisable must not
    // measure from it.
    bool enabledOnce = false;
    uint64_t boughtListener = 0;
    // Kept apart from the listener's id, so no id value has to mean "not subscribed".
    bool boughtListening = false;
};
