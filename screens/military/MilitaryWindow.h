#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/CombatServices.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "screens/jobs/JobsWindow.h"
#include "ui/lists/ModificationRuleLists.h"
#include "ui/lists/UIQueryPairListCreator.h"
#include "ui/navigation/NavigationButtonView.h"
#include "ui/widgets/BaseNewIcon.h"

namespace engine::di {
class SignalBus;
}
class CombatContext;
class Expedition;

// The army: the units to train, the free citizens above them and the
// expedition panel.
class MilitaryWindow : public JobsWindow {
public:
    static constexpr const char* ClassName = "MilitaryWindow";

    engine::Handle<engine::Button> _expeditionButton;

    void Construct(engine::di::SignalBus& signalBus, std::vector<IHintPanelServices*> services,
                   std::vector<CombatContext*> combat);
    std::string GetTextId() const override { return "military_info"; }
    void OnExpeditionButtonPressed();
    // The battles' outside services; an empty set where the game bound none.
    CombatServices& Combat();

    static void Describe(engine::reflect::TypeBuilder<MilitaryWindow>& type);

protected:
    void Start() override;

private:
    CombatContext* combat = nullptr;
    CombatServices noServices;
    bool expeditionListening = false;
};

// Offers the unit rows that can be trained now.
class MilitaryPairListCreator : public UIQueryPairListCreator {
public:
    bool NeedProcessThisObject(const Item& item) override;
    static void Describe(engine::reflect::TypeBuilder<MilitaryPairListCreator>& type);
};

// The panel of a unit: its costs, plus its fighting figures as rows.
class MilitaryHintController : public JobsHintController {
public:
    static void Describe(engine::reflect::TypeBuilder<MilitaryHintController>& type);

protected:
    std::vector<std::shared_ptr<Effect>> GetOnceEffects(const std::shared_ptr<Modification>& row) override;
};

// An effect row of the military window: one unit per figure, no rate.
class MilitaryModificationEffectSetter : public ModificationEffectSetter {
public:
    MilitaryModificationEffectSetter() { _active = true; }

    void UpdateData(const std::shared_ptr<KeeperItem>& item) override;
    bool IsAddEffect() const;
    void SetFlexeble(bool flexible);
    static std::string MilitaryCountText(Effect& effect, bool active);

    static void Describe(engine::reflect::TypeBuilder<MilitaryModificationEffectSetter>& type);
};

// The mark on the military tab while an expedition could set out.
class MilitaryCheckNotificationRule : public engine::Component {
public:
    engine::Handle<NavigationButtonView> _navigationButton;
    engine::Handle<NewIconWithParticles> _newIcon;
    float _time = 0.5f;

    void Construct(std::vector<CombatContext*> combat);
    void CheckMilitaryNotification();
    bool NotificationShown() const { return _notificationShown; }

    static void Describe(engine::reflect::TypeBuilder<MilitaryCheckNotificationRule>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Timer();
    Expedition& expedition();

    CombatServices noServices;
    CombatServices* services = &noServices;
    std::unique_ptr<Expedition> _expedition;
    engine::RoutineHandle _timerStream;
    bool _notificationShown = false;
};
