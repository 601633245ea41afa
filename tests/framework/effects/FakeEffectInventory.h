/*
 * Gives effect tests an inventory whose counts they set directly and whose changes they can
 * inspect. One map answers both interfaces, so effects and formulas see the same numbers.
 */
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/effects/EffectResults.h"
#include "framework/effects/IEffectInventory.h"
#include "framework/formula/IInventoryCounts.h"
#include "framework/formula/KeeperMathParser.h"

// An inventory of plain counts that effects, rules and formulas read; bound
// for the life of the object.
class FakeEffectInventory : public IEffectInventory, public MathParserTK::IInventoryCounts {
public:
    FakeEffectInventory() {
        EffectInventory::Bind(this);
        MathParserTK::KeeperMathParser::BindInventory(this);
    }
    // Unbinds outright instead of restoring an earlier binding, so two of these objects must not
    // overlap.
    ~FakeEffectInventory() override {
        EffectInventory::Bind(nullptr);
        MathParserTK::KeeperMathParser::BindInventory(nullptr);
    }
    // A copy's destructor would unbind the original while it is still in use.
    FakeEffectInventory(const FakeEffectInventory&) = delete;
    FakeEffectInventory& operator=(const FakeEffectInventory&) = delete;

    std::unordered_map<std::string, float> Counts;
    std::unordered_map<std::string, float> MaxCounts;
    EffectResults* Production = nullptr;
    std::vector<std::pair<std::string, float>> Added;

    // Keeps a missing item apart from one with count 0; GetCountOf below merges the two into 0.
    std::optional<float> FindCountOf(const std::string& id) override {
        auto found = Counts.find(id);
        if (found == Counts.end()) return std::nullopt;
        return found->second;
    }
    // Logs the call even for amount 0, and creates the item if it is missing.
    void AddToInventory(const std::string& id, float amount) override {
        Added.emplace_back(id, amount);
        Counts[id] += amount;
    }
    float GetClearMaxCountOf(const std::string& id) override {
        auto found = MaxCounts.find(id);
        return found == MaxCounts.end() ? 0.0f : found->second;
    }
    const EffectResults* LastProductionResults() override { return Production; }

    float GetCountOf(const std::string& id) override { return FindCountOf(id).value_or(0.0f); }
};
