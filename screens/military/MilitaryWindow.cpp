/*
 * Drives the military window: its expedition button, the filter of its unit list, a unit's
 * fighting figures, the text of effect rows and the mark on its tab. MilitaryHintController turns
 * a unit's stats into Effect rows, and MilitaryModificationEffectSetter formats effects into a
 * name, an icon and a coloured count. MilitaryCheckNotificationRule runs apart from these, polling
 * an Expedition on a timer while it is enabled. The window and the rule each take the first combat
 * context and fall back to an empty service set without one.
 */
#include "screens/military/MilitaryWindow.h"

#include "combat/CombatContext.h"
#include "combat/battle/BattleSystem.h"
#include "combat/expedition/Expedition.h"
#include "combat/military/MilitaryKeepers.h"
#include "combat/military/MilitarySpecialEffects.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Format.h"
#include "engine/text/Rounding.h"
#include "engine/ui/Canvas.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectResults.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/helpers/StringExtentions.h"
#include "framework/localization/LocalizationKeeper.h"
#include "screens/panel/IHintPanelServices.h"
#include "ui/navigation/NavigationButtonView.h"
#include "ui/widgets/BaseNewIcon.h"

// ---- the window

void MilitaryWindow::Construct(engine::di::SignalBus& signalBus, std::vector<IHintPanelServices*> services,
                               std::vector<CombatContext*> contexts) {
    HintPanelWindow::Construct(signalBus, std::move(services));
    if (!contexts.empty()) combat = contexts.front();
}

CombatServices& MilitaryWindow::Combat() { return combat ? combat->Services() : noServices; }

void MilitaryWindow::Start() {
    JobsWindow::Start();
    // The flag is set only once a button was found, so a Start without one can still be followed
    // by one that binds, and no button is bound twice.
    if (expeditionListening) return;
    if (engine::Button* button = _expeditionButton.Get()) {
        expeditionListening = true;
        button->OnClick.AddListener([this] { OnExpeditionButtonPressed(); });
    }
}

// Adds only the click sound, and stays silent where the window has no panel services.
void MilitaryWindow::OnExpeditionButtonPressed() {
    if (IHintPanelServices* s = HintPanelServices()) s->PlayClickSound();
}

void MilitaryWindow::Describe(engine::reflect::TypeBuilder<MilitaryWindow>& type) {
    type.Base<JobsWindow>().Field("_expeditionButton", &MilitaryWindow::_expeditionButton);
}

// ---- the unit list

bool MilitaryPairListCreator::NeedProcessThisObject(const Item& item) {
    // A null item or one of another type fails the cast and is left out of the list.
    auto* row = dynamic_cast<Modification*>(item.get());
    return row && row->CanActivate();
}

void MilitaryPairListCreator::Describe(engine::reflect::TypeBuilder<MilitaryPairListCreator>& type) {
    type.Base<UIQueryPairListCreator>();
}

// ---- a unit's panel

namespace {

// Builds a display row for one stat, raised by the inventory's count of the item with the same
// name. With a value of 5 and a count of 2 the amount is 5 + 5 * 2 = 15; with a count of 0 it
// stays 5. The name therefore has to match the inventory's id.
std::shared_ptr<Effect> StatRow(const std::string& name, const std::string& textId, float value) {
    auto row = std::make_shared<Effect>();
    row->Id = name;
    row->TargetId = name;
    row->DescriptionLocId = textId;
    row->TargetAttribute = "Count";
    row->ResultType = "Add";
    row->TargetAmount = value + value * InventoryBridge::Instance().GetCountOf(name);
    return row;
}

}  // namespace

// Appends the fighting figures to the rows of the base class. A null row, or an id that
// MilitaryKeeper does not know, returns the base rows unchanged, and a stat of zero gets no row.
std::vector<std::shared_ptr<Effect>> MilitaryHintController::GetOnceEffects(const std::shared_ptr<Modification>& row) {
    std::vector<std::shared_ptr<Effect>> once = JobsHintController::GetOnceEffects(row);
    auto unit = row ? MilitaryKeeper::Instance().GetById(row->Id) : nullptr;
    if (!unit) return once;
    if (unit->Attack != 0) once.push_back(StatRow("attack", "attack_text", unit->Attack));
    if (unit->Armor != 0) once.push_back(StatRow("armor", "armor_text", unit->Armor));
    if (unit->Health != 0) once.push_back(StatRow("health", "health_text", unit->Health));
    if (!unit->SpecialEffects.empty()) {
        // The figures of a panel do without an effect text the data cannot build.
        for (const auto& effect : BattleSystem::BuildEffects(unit->SpecialEffects))
            if (auto* healer = dynamic_cast<HealerEffect*>(effect.get())) {
                once.push_back(StatRow("healing", "healing_text", healer->Param));
                // Only the first healing effect is shown; further ones in the unit's list add no
                // second row.
                break;
            }
    }
    return once;
}

void MilitaryHintController::Describe(engine::reflect::TypeBuilder<MilitaryHintController>& type) {
    type.Base<JobsHintController>();
}

// ---- an effect row

bool MilitaryModificationEffectSetter::IsAddEffect() const { return _effect && _effect->ResultType != "Inc"; }

void MilitaryModificationEffectSetter::SetFlexeble(bool flexible) {
    const float value = flexible ? 1.0f : 0.0f;
    bool changed = false;
    for (const auto& handle : _layoutElements) {
        engine::LayoutElement* element = handle.Get();
        // Elements already at the wanted value are left alone, so repeated updates do not force a
        // layout pass. Exact comparison works because this method writes only 0 or 1.
        if (!element || element->FlexibleHeight() == value) continue;
        element->SetFlexibleHeight(value);
        changed = true;
    }
    // Makes the new height take effect at once when a row starts to stretch; shrinking back waits
    // for the normal layout pass.
    if (changed && flexible) engine::Canvas::ForceUpdateCanvases();
}

// Builds the coloured count. An addition whose id does not start with "~" ends in "/S", so 5 reads
// "5/S". With "ShowPerc", a "~" addition of 0.25 reads "25%", and an "Inc" effect whose Mul() is
// 1.5 reads "150%". An "Inc" effect without that note keeps its "%" but is not scaled.
std::string MilitaryModificationEffectSetter::MilitaryCountText(Effect& effect, bool active) {
    const bool add = effect.ResultType != "Inc";
    EffectResult result(effect);
    const double v = add ? result.Add : result.Mul();
    // Rounding comes before the scaling by 100, so percentages end up whole: 0.126 becomes 0.13
    // and then 13%.
    double shown = engine::text::RoundHalfToEven(v, 2);
    std::string format = add ? "{0}" : "{0}%";
    if ((!effect.Id.empty() && effect.Id.front() == '~') || !add) {
        // A percentage row shows one "%": the table's own note or the format's, never both.
        if (effect.ShowNote == "ShowPerc") {
            if (add) format += "%";
            shown *= 100;
        }
    } else {
        format += "/S";
    }
    // Grey for an inactive row wins over the sign. The sign is taken from the unrounded value, so
    // -0.001 is still red although it rounds to zero.
    const char* colour = !active ? "#858585" : v < 0 ? "red" : "green";
    const char* sign = v >= 0 && effect.ShowNote == "ShowPlus" ? " +" : "";
    // Formats twice: the inner call puts the colour, sign and pattern together and leaves the
    // pattern's own "{0}" standing, which the outer call fills with the number.
    return engine::text::Format(engine::text::Format("<color={0}>{1}{2}</color>", colour, sign, format), shown);
}

void MilitaryModificationEffectSetter::UpdateData(const std::shared_ptr<KeeperItem>& item) {
    _currentObject = item;
    // An item that is not an Effect leaves the previous effect in place, and the row is redrawn
    // from that one.
    if (auto effect = std::dynamic_pointer_cast<Effect>(item)) _effect = effect;
    if (!_effect) return;
    Effect& effect = *_effect;
    const std::shared_ptr<Resource> resource = ResourcesKeeper::Instance().GetById(effect.TargetId);
    std::string name;
    if (resource) {
        name = LocalizationKeeper::Instance().Localize(resource->NameLocId);
        // " Max" marks an effect on something other than the count, but only when it carries a
        // note and that note is not "ShowNoMax".
        if (effect.TargetAttribute != "Count" && !effect.ShowNote.empty() && effect.ShowNote != "ShowNoMax")
            name += " Max";
        if (engine::Image* icon = ResourceIcon.Get())
            icon->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(resource->IconId, true));
    } else {
        // An unknown target shows both ids in place of a name; the icon keeps whatever sprite it
        // had.
        name = engine::text::Format("NOT_FOUND_{0}_{1}", effect.Id, effect.TargetId);
    }
    if (engine::Text* asterisk = Asterix.Get()) asterisk->SetText("");
    if (engine::Text* label = NameLabel.Get()) {
        label->SetText(StringExtentions::CapitaliseAndAddColon(name));
        // Asked after SetText, since the line count depends on the new name; a name that wraps
        // lets the row grow.
        SetFlexeble(label->LineCount() > 1);
    }
    if (engine::Text* label = CountLabel.Get()) label->SetText(MilitaryCountText(effect, _active));
}

void MilitaryModificationEffectSetter::Describe(engine::reflect::TypeBuilder<MilitaryModificationEffectSetter>& type) {
    type.Base<ModificationEffectSetter>();
}

// ---- the tab's mark

void MilitaryCheckNotificationRule::Construct(std::vector<CombatContext*> contexts) {
    if (!contexts.empty()) services = &contexts.front()->Services();
}

// Created on first use, so it is built with the services Construct has chosen by then. A later
// Construct does not replace an Expedition that already exists.
Expedition& MilitaryCheckNotificationRule::expedition() {
    if (!_expedition) _expedition = std::make_unique<Expedition>(*services);
    return *_expedition;
}

void MilitaryCheckNotificationRule::OnEnable() {
    // A second enable must not start a second timer beside the first, as only one handle is kept
    // for stopping it.
    if (!_timerStream.IsRunning()) _timerStream = StartCoroutine(Timer());
}

void MilitaryCheckNotificationRule::OnDisable() { _timerStream.Stop(); }
void MilitaryCheckNotificationRule::OnDestroy() { _timerStream.Stop(); }

// Waits before each check, so the first one comes _time seconds after enabling. The loop has no
// end of its own and runs until OnDisable or OnDestroy stops it.
engine::Routine MilitaryCheckNotificationRule::Timer() {
    for (;;) {
        co_await engine::WaitForSeconds(_time);
        NavigationButtonView* button = _navigationButton.Get();
        // While the player is on this tab the check is skipped, and both the mark and
        // _notificationShown stay as they were.
        if (button && button->IsSelected()) continue;
        CheckMilitaryNotification();
    }
}

void MilitaryCheckNotificationRule::CheckMilitaryNotification() {
    NewIconWithParticles* icon = _newIcon.Get();
    if (expedition().CheckPossibility()) {
        // Announces only the change from impossible to possible. Without this return the tab would
        // be told of a new item on every tick.
        if (_notificationShown) return;
        _notificationShown = true;
        if (NavigationButtonView* button = _navigationButton.Get()) button->AddedNewItemToTab(true);
        if (icon) {
            icon->SetTextNotification(ArrowTypes::ClaimQuest);
            icon->Activate();
        }
        return;
    }
    if (icon && icon->IsShown()) icon->Deactivate();
    // Rearms the announcement, so the mark comes back when an expedition becomes possible again.
    _notificationShown = false;
}

void MilitaryCheckNotificationRule::Describe(engine::reflect::TypeBuilder<MilitaryCheckNotificationRule>& type) {
    type.Field("_navigationButton", &MilitaryCheckNotificationRule::_navigationButton)
        .Field("_newIcon", &MilitaryCheckNotificationRule::_newIcon)
        .Field("_time", &MilitaryCheckNotificationRule::_time);
}

REGISTER_TEMPLATE_COMPONENT(MilitaryWindow);
REGISTER_TEMPLATE_COMPONENT(MilitaryPairListCreator);
REGISTER_TEMPLATE_COMPONENT(MilitaryHintController);
REGISTER_TEMPLATE_COMPONENT(MilitaryModificationEffectSetter);
REGISTER_TEMPLATE_COMPONENT(MilitaryCheckNotificationRule);
