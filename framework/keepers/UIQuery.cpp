/*
 * Supplies the reflection names for keeper queries and their results, and the hash under which
 * Model caches them.
 */
#include "framework/keepers/UIQuery.h"

#include <functional>

void DescribeEnum(engine::reflect::EnumBuilder<RuleConditionMode>& e) {
    e.Value("If", RuleConditionMode::If)
        .Value("IfNot", RuleConditionMode::IfNot)
        .Value("Greater", RuleConditionMode::Greater)
        .Value("Less", RuleConditionMode::Less)
        .Value("NotEqual", RuleConditionMode::NotEqual)
        .Value("Equals", RuleConditionMode::Equals);
}

void UIQuery::Describe(engine::reflect::TypeBuilder<UIQuery>& type) {
    type.Field("KeeperName", &UIQuery::KeeperName)
        .Field("Attribute", &UIQuery::Attribute)
        .Field("ConditionMode", &UIQuery::ConditionMode)
        .Field("Value", &UIQuery::Value);
}

// KeeperName is left out, which is allowed because equal queries still hash alike. Two queries
// that differ only in their keeper share a bucket and are told apart by operator==, so a field may
// be dropped here but not there.
std::size_t UIQueryHash::operator()(const UIQuery& query) const {
    std::size_t hash = std::hash<std::string>()(query.Value);
    hash = hash * 31 + std::hash<std::string>()(query.Attribute);
    hash = hash * 31 + static_cast<std::size_t>(query.ConditionMode);
    return hash;
}

void UIQueryResult::Describe(engine::reflect::TypeBuilder<UIQueryResult>& type) {
    type.Base<SerializableObject>().Field("Error", &UIQueryResult::Error).Field("Items", &UIQueryResult::Items);
}
