#pragma once

#include <memory>
#include <vector>

#include "economy/heirlooms/HeirloomModel.h"

namespace Config {
class HeirloomEffectSettingsRegistry;
}

// Draws a new heirloom part by part, each by the weights of its settings rows.
class HeirloomBuilder {
public:
    void Construct(Config::HeirloomEffectSettingsRegistry& heirloomEffectSettingsRegistry);

    HeirloomBuilder& Start();
    HeirloomBuilder& WithPrefix() { return With(Models::HeirloomType::Prefix); }
    HeirloomBuilder& WithName() { return With(Models::HeirloomType::Name); }
    HeirloomBuilder& WithSuffix() { return With(Models::HeirloomType::Suffix); }
    HeirloomBuilder& WithHonorific() { return With(Models::HeirloomType::Honorific); }
    std::shared_ptr<Models::HeirloomModel> Build() const { return _heirloomModel; }

    // Index of the row drawn by the rows' Probability weights; -1 for no rows.
    static int GetEffectByRandom(const std::vector<Data::HeirloomEffectSettings>& rows);

private:
    HeirloomBuilder& With(Models::HeirloomType type);

    std::shared_ptr<Models::HeirloomModel> _heirloomModel;
    Config::HeirloomEffectSettingsRegistry* _heirloomEffectSettingsRegistry = nullptr;
};
