/*
 * Builds an heirloom's totals and name from its parts and keeps the inventory in step with its
 * power. AddEffect multiplies each part into the totals and appends its word. Activating,
 * deactivating and upgrading go through ApplyBonusChange, which moves the bonus from one power to
 * another. The name part has to be added before activation, because it supplies BonusID and an
 * empty BonusID makes activation do nothing.
 */
#include "economy/heirlooms/HeirloomModel.h"

#include <memory>

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/core/Debug.h"
#include "engine/crypto/Guid.h"
#include "framework/config/Constants.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"

namespace Models {

namespace {

std::string NewId() {
    if (std::optional<engine::Guid> guid = engine::Guid::NewGuid()) return guid->ToStringN();
    // Without the secure source an id still has to be unique within the run.
    static unsigned long long fallback = 0;
    engine::Debug::LogWarning("[HeirloomModel] no secure random source; using a run-local id");
    return "heirloom" + std::to_string(++fallback);
}

}  // namespace

HeirloomModel::HeirloomModel() : Id(NewId()) {}

// Words are appended in call order, each with a trailing space, so the order of the calls is the
// order of the name. Parts with power 1.1 and 2 take TotalPower from 1 to 2.2.
void HeirloomModel::AddEffect(HeirloomType type, const HeirloomEffect& effect) {
    if (EffectsDictionary.contains(type)) return;
    TotalPower *= effect.Power;
    TotalRarity *= effect.Rarity;
    TotalValue *= effect.Value;
    if (!effect.Name.empty() && effect.Name != "Empty") {
        // Needs the suffix to be added before the honorific: a held suffix with an empty word
        // turns the word "North" into "of the North ".
        if (effect.Type == HeirloomType::Honorific && CheckIsSuffixHasName()) {
            Name += "of the " + effect.Name + " ";
        } else {
            Name += effect.Name + " ";
        }
    }
    if (effect.Type == HeirloomType::Name) BonusID = effect.BonusID;
    EffectsDictionary.emplace(type, effect);
}

bool HeirloomModel::CheckIsSuffixHasName() const {
    auto it = EffectsDictionary.find(HeirloomType::Suffix);
    return it != EffectsDictionary.end() && it->second.Name.empty();
}

const HeirloomEffect* HeirloomModel::GetEffectByType(HeirloomType type) const {
    auto it = EffectsDictionary.find(type);
    return it == EffectsDictionary.end() ? nullptr : &it->second;
}

void HeirloomModel::MultiplyTotalPower(float value) {
    if (value > 0) TotalPower *= value;
}

float HeirloomModel::GetPowerAfterUpgrade() {
    // Writes _prevPower although the power itself stays; the factor below has to match the one in
    // UpgradeHeirloom for the preview to be true.
    _prevPower = TotalPower;
    return TotalPower * 1.05f;
}

void HeirloomModel::ApplyBonusChange(float fromPower, float toPower) {
    std::shared_ptr<Modification> bonus = ModificationsKeeper::Instance().GetById(BonusID);
    if (!bonus) {
        engine::Debug::LogWarning("[HeirloomModel] no bonus modification " + BonusID + " for heirloom " + Id);
        return;
    }
    const std::string& type = bonus->ModificationType;
    if (type == Constants::HeirloomStorageEffect) {
        InventoryKeeper& keeper = InventoryKeeper::Instance();
        // Storage takes back the whole old amount and then gives the whole new one, where the
        // other kinds add only the difference.
        if (fromPower != 0) keeper.CancelStorageBonus(fromPower);
        if (toPower != 0) keeper.AcceptStorageBonus(toPower);
        return;
    }
    float step = 0;
    // Going from power 1 to 1.05 adds about 5 to each resource target but 0.05 to each military
    // one; going to 0 makes the step negative.
    if (type == Constants::HeirloomResourceEffect) step = (toPower - fromPower) * 100;
    else if (type == Constants::HeirloomMilitaryEffect) step = toPower - fromPower;
    else return;
    for (const std::shared_ptr<Effect>& row : EffectsKeeper::Instance().GetAllById(bonus->ActivationEffectId)) {
        if (row) InventoryBridge::Instance().AddToInventory(row->TargetId, step, nullptr);
    }
}

void HeirloomModel::ActivateHeirloomBonus() {
    if (BonusID.empty()) return;
    ApplyBonusChange(0, TotalPower);
    _active.SetValue(true);
}

void HeirloomModel::DeactivateHeirloomBonus() {
    // The active check keeps a second call from taking the bonus back twice. The amount removed is
    // the current TotalPower, so a raise while active has to move the applied bonus too, as
    // UpgradeHeirloom does.
    if (BonusID.empty() || !_active.Value()) return;
    ApplyBonusChange(TotalPower, 0);
    _active.SetValue(false);
}

void HeirloomModel::UpgradeHeirloom() {
    _prevPower = TotalPower;
    // Level rises first and the sums below use the new value: the first upgrade, to level 2, adds
    // 6 to the value and takes the price from 5 to 12.5.
    Level += 1;
    TotalPower *= 1.05f;
    TotalValue += 3 * Level;
    UpgradePrice += 7.5f * (Level - 1);
    if (_active.Value() && !BonusID.empty()) ApplyBonusChange(_prevPower, TotalPower);
    ModelUpgraded.OnNext(engine::Unit{});
}

void HeirloomModel::SetInitialData(std::string id, bool active, float level, float totalPower, float totalValue,
                                   float totalRarity, float upgradePrice, std::string bonusId, std::string name,
                                   std::map<HeirloomType, HeirloomEffect> effects) {
    Id = std::move(id);
    _active.SetValue(active);
    Level = level;
    TotalPower = totalPower;
    TotalValue = totalValue;
    TotalRarity = totalRarity;
    UpgradePrice = upgradePrice;
    BonusID = std::move(bonusId);
    Name = std::move(name);
    EffectsDictionary = std::move(effects);
}

}  // namespace Models
