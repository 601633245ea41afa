/*
 * Turns saved heirloom records into repository models and back, keeping effects in the save as ids
 * and rebuilding them from the settings registry. Construct has to run first; until then Load does
 * nothing and the save calls return empty results. A load has two passes: CanLoad resolves the
 * effects without touching the repository, then Load clears it, adds the models and restores the
 * slots. Both passes share GetEffectDictionaryFromArray, so they accept the same records.
 */
#include "persistence/profile/HeirloomDataAdapter.h"

#include <memory>

#include "economy/heirlooms/HeirloomRepository.h"
#include "economy/heirlooms/HeirloomSlotService.h"
#include "engine/core/Debug.h"
#include "framework/config/HeirloomEffectSettingsRegistry.h"

void HeirloomDataAdapter::Construct(HeirloomRepository& heirloomRepository,
                                    Config::HeirloomEffectSettingsRegistry& settings,
                                    HeirloomSlotService& heirloomSlotService) {
    _heirloomRepository = &heirloomRepository;
    _settings = &settings;
    _heirloomSlotService = &heirloomSlotService;
}

bool HeirloomDataAdapter::GetEffectDictionaryFromArray(const std::vector<std::string>& effectIds,
                                                       std::map<Models::HeirloomType, Models::HeirloomEffect>& effects,
                                                       std::string* error) const {
    // Emptied first, so a reused map carries nothing over. After a failure it still holds the
    // effects read before the bad id, so use it only when the result is true.
    effects.clear();
    for (const std::string& id : effectIds) {
        // With no registry set, any id counts as unknown and only an empty list succeeds.
        const Data::HeirloomEffectSettings* row = _settings ? _settings->GetEffectById(id) : nullptr;
        if (!row) {
            if (error) *error = "unknown heirloom effect id " + id;
            return false;
        }
        // The map holds one effect per type, and emplace refuses a second. Two ids that both
        // resolve to Prefix therefore fail at the second one.
        if (!effects.emplace(row->Type, Models::HeirloomEffect(*row)).second) {
            if (error) *error = "heirloom effect type repeated by " + id;
            return false;
        }
    }
    return true;
}

bool HeirloomDataAdapter::GetModelFromSaveData(const std::vector<HeirloomData>& records, std::string* error) {
    if (!_heirloomRepository) return false;
    for (const HeirloomData& record : records) {
        std::map<Models::HeirloomType, Models::HeirloomEffect> effects;
        // Models of earlier records are already in the repository by now and stay there: if the
        // third record fails, the first two remain. CanLoad finds such a record beforehand.
        if (!GetEffectDictionaryFromArray(record.Effects, effects, error)) return false;
        auto model = std::make_shared<Models::HeirloomModel>();
        model->SetInitialData(record.Id, record.Active, record.Level, record.TotalPower, record.TotalValue,
                              record.TotalRarity, record.UpgradePrice, record.BonusID, record.Name, std::move(effects));
        _heirloomRepository->AddHeirloom(model);
    }
    return true;
}

std::vector<std::string> HeirloomDataAdapter::EffectsToArray(const Models::HeirloomModel& model) {
    std::vector<std::string> ids;
    ids.reserve(model.EffectsDictionary.size());
    // Follows the dictionary's order rather than the order of the loaded record, so ids read as
    // Suffix, Prefix are written back as Prefix, Suffix.
    for (const auto& [type, effect] : model.EffectsDictionary) ids.push_back(effect.Id);
    return ids;
}

HeirloomDataAdapter::HeirloomData HeirloomDataAdapter::HeirloomModelToSavedata(const Models::HeirloomModel& model) {
    // Each member filled here has its counterpart in the SetInitialData call of
    // GetModelFromSaveData. A new saved member must be added in both places, or it is lost on the
    // next round trip.
    HeirloomData record;
    record.Id = model.Id;
    record.Active = model.GetState();
    record.BonusID = model.BonusID;
    record.Name = model.Name;
    record.TotalPower = model.TotalPower;
    record.TotalRarity = model.TotalRarity;
    record.TotalValue = model.TotalValue;
    record.Level = model.Level;
    record.UpgradePrice = model.UpgradePrice;
    record.Effects = EffectsToArray(model);
    return record;
}

std::vector<HeirloomDataAdapter::HeirloomData> HeirloomDataAdapter::GetSaveDataFromModel() const {
    std::vector<HeirloomData> records;
    if (!_heirloomRepository) return records;
    for (const auto& model : _heirloomRepository->GetAllHeirlooms()) records.push_back(HeirloomModelToSavedata(*model));
    return records;
}

Data::SlotMap HeirloomDataAdapter::GetSlotSaveData() {
    return _heirloomSlotService ? _heirloomSlotService->GetSaveData() : Data::SlotMap{};
}

bool HeirloomDataAdapter::CanLoad(const std::vector<HeirloomData>& records, std::string& error) {
    for (const HeirloomData& record : records) {
        // A fresh map for each record: a type may appear in many heirlooms but once within one.
        // The effects built here are thrown away.
        std::map<Models::HeirloomType, Models::HeirloomEffect> effects;
        if (!GetEffectDictionaryFromArray(record.Effects, effects, &error)) return false;
    }
    return true;
}

void HeirloomDataAdapter::Load(const std::vector<HeirloomData>& records, const Data::SlotMap& slots) {
    if (!_heirloomRepository) return;
    // AddHeirloom skips an id already stored, so without this an old model would win over the
    // loaded record with the same id.
    _heirloomRepository->Clear();
    std::string error;
    // A failure is logged and does not stop the load: the models added so far stay and the slots
    // are still restored.
    if (!GetModelFromSaveData(records, &error)) engine::Debug::LogWarning("[HeirloomDataAdapter] " + error);
    // After the models, so a slot naming one that is not stored reads as free.
    if (_heirloomSlotService) _heirloomSlotService->LoadFromPlayerData(slots);
}
