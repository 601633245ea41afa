/*
 * Keeps one drawn name part as plain values, copied from its settings row, so that changing the
 * effect leaves the row untouched.
 */
#pragma once

#include <string>

#include "framework/config/HeirloomEffectSettingsRegistry.h"

namespace Models {

using Data::HeirloomType;

// One name part of one heirloom, copied from its settings row.
class HeirloomEffect {
public:
    HeirloomEffect() = default;
    // Explicit, so a settings row never turns into an effect unnoticed.
    explicit HeirloomEffect(const Data::HeirloomEffectSettings& settings)
        : Id(settings.Id),
          Name(settings.Name),
          Type(settings.Type),
          Value(settings.Value),
          Rarity(settings.Rarity),
          Power(settings.Power),
          Probability(settings.Probability),
          ColorHex(settings.ColorHEX),
          BonusID(settings.BonudID) {}

    std::string Id;
    std::string Name;
    // Prefix is also what a default-built effect reports, so it doesn't prove that a row was read.
    HeirloomType Type = HeirloomType::Prefix;
    float Value = 0;
    float Rarity = 0;
    float Power = 0;
    float Probability = 0;
    std::string ColorHex;
    std::string BonusID;
};

}  // namespace Models
