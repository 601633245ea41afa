#pragma once

#include <string>

#include "framework/keepers/Keeper.h"
#include "framework/rules/Rule.h"

class RulesKeeper final : public Keeper<RulesKeeper, Rule> {
public:
    explicit RulesKeeper(Token);
    ~RulesKeeper() override;

    std::string DebugDescription;

    // The id's live list; an empty list for an empty id or an unknown one.
    const ItemList& getRules(const std::string& id) const;
    // True for an empty id and for an id without rules.
    bool CheckAllRules(const std::string& id) const;
    // A group passes when one of its "Or" rules passes (if it has any) and
    // every "And" or untyped rule passes; other rules take no part.
    static bool CheckAllRules(const ItemList& rules);
};
