#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "framework/keepers/KeeperItem.h"
#include "framework/keepers/SerializableObject.h"

// The presenter of a data-bound list; defined with the UI.
class UIPresenter;

enum class RuleConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, NotEqual = 4, Equals = 5 };
void DescribeEnum(engine::reflect::EnumBuilder<RuleConditionMode>& e);

// A keeper query: the rows of KeeperName whose field Attribute compares with
// Value as ConditionMode says.
struct UIQuery {
    std::string KeeperName = "ResourcesKeeper";
    std::string Attribute = "Id";
    RuleConditionMode ConditionMode = RuleConditionMode::NotEqual;
    std::string Value;

    // All four fields equal as ordinal texts.
    bool operator==(const UIQuery& other) const = default;

    static void Describe(engine::reflect::TypeBuilder<UIQuery>& type);
};

struct UIQueryHash {
    std::size_t operator()(const UIQuery& query) const;
};

class UIQueryResult : public SerializableObject {
public:
    // Empty unless the query failed.
    std::string Error;
    std::vector<std::shared_ptr<KeeperItem>> Items;

    static void Describe(engine::reflect::TypeBuilder<UIQueryResult>& type);
};
