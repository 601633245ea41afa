#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/heirlooms/HeirloomModel.h"
#include "engine/rx/Subject.h"

// Every heirloom the player holds, in the order added. Models are shared:
// a view may keep a sold heirloom's model while its removal plays.
class HeirloomRepository {
public:
    using ModelPtr = std::shared_ptr<Models::HeirloomModel>;

    engine::Subject<ModelPtr> ModelAdded;
    engine::Subject<ModelPtr> ModelRemoved;

    // Nothing when a model with the same id is stored already.
    void AddHeirloom(const ModelPtr& model);
    bool IsModelInList(const Models::HeirloomModel& model) const;
    void RemoveHeirloom(const ModelPtr& model);
    ModelPtr GetHeirloomModelById(const std::string& id) const;
    const std::vector<ModelPtr>& GetAllHeirlooms() const { return _heirloomList; }
    // The last added; null when none is stored.
    ModelPtr GetLatestModel() const;
    std::vector<ModelPtr> GetActivatedHeirlooms() const;
    // Empties the store for a profile that replaces it (each model pushed to ModelRemoved).
    void Clear();

private:
    std::vector<ModelPtr> _heirloomList;
};
