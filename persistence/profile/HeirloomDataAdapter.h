#pragma once

#include <map>
#include <string>
#include <vector>

#include "economy/heirlooms/HeirloomModel.h"
#include "persistence/profile/ProfileServices.h"

class HeirloomRepository;
class HeirloomSlotService;
namespace Config {
class HeirloomEffectSettingsRegistry;
}

// Converts between the heirloom models and their saved records, and gives the
// profile the repository and the slot map to save and to load.
class HeirloomDataAdapter final : public Data::IProfileHeirlooms {
public:
    using HeirloomData = Services::CollectionPlayerData::HeirloomData;

    void Construct(HeirloomRepository& heirloomRepository, Config::HeirloomEffectSettingsRegistry& settings,
                   HeirloomSlotService& heirloomSlotService);

    // Adds every record's model to the repository (an id already there is
    // skipped). False, with the reason, at the first record that cannot be made.
    bool GetModelFromSaveData(const std::vector<HeirloomData>& records, std::string* error = nullptr);
    // False for an unknown effect id or a repeated effect type.
    bool GetEffectDictionaryFromArray(const std::vector<std::string>& effectIds,
                                      std::map<Models::HeirloomType, Models::HeirloomEffect>& effects,
                                      std::string* error = nullptr) const;
    std::vector<HeirloomData> GetSaveDataFromModel() const;
    static HeirloomData HeirloomModelToSavedata(const Models::HeirloomModel& model);
    // The effect ids in type order (Prefix, Name, Suffix, Honorific).
    static std::vector<std::string> EffectsToArray(const Models::HeirloomModel& model);

    std::vector<HeirloomData> GetSaveData() override { return GetSaveDataFromModel(); }
    Data::SlotMap GetSlotSaveData() override;
    bool CanLoad(const std::vector<HeirloomData>& records, std::string& error) override;
    void Load(const std::vector<HeirloomData>& records, const Data::SlotMap& slots) override;

private:
    HeirloomRepository* _heirloomRepository = nullptr;
    Config::HeirloomEffectSettingsRegistry* _settings = nullptr;
    HeirloomSlotService* _heirloomSlotService = nullptr;
};
