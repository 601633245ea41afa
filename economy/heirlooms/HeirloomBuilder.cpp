/*
 * Assembles a heirloom through chained calls, each drawing one settings row of its type and adding
 * it to the current model. Build hands out that same shared model, so Start must come before each
 * new heirloom, or further parts would land on the last one built.
 */
#include "economy/heirlooms/HeirloomBuilder.h"

#include "engine/core/Debug.h"
#include "framework/config/HeirloomEffectSettingsRegistry.h"
#include "framework/util/GameExtensions.h"

void HeirloomBuilder::Construct(Config::HeirloomEffectSettingsRegistry& heirloomEffectSettingsRegistry) {
    _heirloomEffectSettingsRegistry = &heirloomEffectSettingsRegistry;
}

HeirloomBuilder& HeirloomBuilder::Start() {
    _heirloomModel = std::make_shared<Models::HeirloomModel>();
    return *this;
}

int HeirloomBuilder::GetEffectByRandom(const std::vector<Data::HeirloomEffectSettings>& rows) {
    if (rows.empty()) return -1;
    std::vector<float> weights;
    weights.reserve(rows.size());
    for (const Data::HeirloomEffectSettings& row : rows) weights.push_back(row.Probability);
    return Utils::GameExtensions::GetRandomIndexByFloat(weights);
}

HeirloomBuilder& HeirloomBuilder::With(Models::HeirloomType type) {
    if (!_heirloomModel) Start();
    if (!_heirloomEffectSettingsRegistry) return *this;
    std::vector<Data::HeirloomEffectSettings> rows = _heirloomEffectSettingsRegistry->GetByType(type);
    int index = GetEffectByRandom(rows);
    // Covers the -1 for no rows as well as any index outside them; the heirloom then goes without
    // this part and the chain continues.
    if (index < 0 || index >= static_cast<int>(rows.size())) {
        engine::Debug::LogError("[HeirloomBuilder] no heirloom part of type " +
                                std::to_string(static_cast<int>(type)));
        return *this;
    }
    _heirloomModel->AddEffect(type, Models::HeirloomEffect(rows[index]));
    return *this;
}
