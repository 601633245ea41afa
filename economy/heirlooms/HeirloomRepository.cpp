/*
 * Keeps the heirlooms in a list searched linearly by id and announces each change only after the
 * list has been updated, so a subscriber already sees the new contents.
 */
#include "economy/heirlooms/HeirloomRepository.h"

#include <algorithm>

void HeirloomRepository::AddHeirloom(const ModelPtr& model) {
    if (!model || IsModelInList(*model)) return;
    _heirloomList.push_back(model);
    ModelAdded.OnNext(model);
}

bool HeirloomRepository::IsModelInList(const Models::HeirloomModel& model) const {
    return GetHeirloomModelById(model.Id) != nullptr;
}

// Matches by pointer, not by id: another model object with the same id removes nothing.
void HeirloomRepository::RemoveHeirloom(const ModelPtr& model) {
    auto it = std::find(_heirloomList.begin(), _heirloomList.end(), model);
    if (it == _heirloomList.end()) return;
    // The copy keeps the model alive for the signal, even when the argument refers to the list
    // element being erased.
    ModelPtr removed = *it;
    _heirloomList.erase(it);
    ModelRemoved.OnNext(removed);
}

HeirloomRepository::ModelPtr HeirloomRepository::GetHeirloomModelById(const std::string& id) const {
    for (const ModelPtr& model : _heirloomList)
        if (model->Id == id) return model;
    return nullptr;
}

HeirloomRepository::ModelPtr HeirloomRepository::GetLatestModel() const {
    return _heirloomList.empty() ? nullptr : _heirloomList.back();
}

std::vector<HeirloomRepository::ModelPtr> HeirloomRepository::GetActivatedHeirlooms() const {
    std::vector<ModelPtr> active;
    for (const ModelPtr& model : _heirloomList)
        if (model->GetState()) active.push_back(model);
    return active;
}

void HeirloomRepository::Clear() {
    // The list is moved out first, so subscribers find the store empty and cannot disturb this
    // loop by adding to it.
    std::vector<ModelPtr> removed = std::move(_heirloomList);
    _heirloomList.clear();
    for (const ModelPtr& model : removed) ModelRemoved.OnNext(model);
}
