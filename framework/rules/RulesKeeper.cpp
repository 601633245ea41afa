/*
 * Decides whether a group of rules sharing an id passes. The overload taking an id fetches the
 * list and hands it to the static one, which tests the "Or" rules first and the required ones
 * after.
 */
#include "framework/rules/RulesKeeper.h"

namespace {

constexpr std::string_view orType = "Or";
constexpr std::string_view andType = "And";

}  // namespace

RulesKeeper::RulesKeeper(Token) {}
RulesKeeper::~RulesKeeper() = default;

const RulesKeeper::ItemList& RulesKeeper::getRules(const std::string& id) const {
    // Static, so the returned reference stays valid after the call.
    static const ItemList none;
    return id.empty() ? none : GetAllById(id);
}

bool RulesKeeper::CheckAllRules(const std::string& id) const {
    if (id.empty()) return true;
    return CheckAllRules(getRules(id));
}

bool RulesKeeper::CheckAllRules(const ItemList& rules) {
    if (rules.empty()) return true;
    bool hasOr = false;
    bool orPassed = false;
    for (const ItemPtr& rule : rules) {
        // Null entries and rules of another add type do not set hasOr, so a group without "Or"
        // rules goes straight to the second pass.
        if (!rule || rule->RuleAddType != orType) continue;
        hasOr = true;
        if (rule->Try()) {
            orPassed = true;
            break;
        }
    }
    if (hasOr && !orPassed) return false;
    for (const ItemPtr& rule : rules) {
        if (!rule || (rule->RuleAddType != andType && !rule->RuleAddType.empty())) continue;
        // An "Event" rule that is required here fails the group, since Try never passes it.
        if (!rule->Try()) return false;
    }
    return true;
}

REGISTER_KEEPER(RulesKeeper);
