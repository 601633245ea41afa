#pragma once

#include <memory>
#include <string>

#include "framework/keepers/KeeperItem.h"

// A quest's place in the quest list; same id as its "Quests" modification.
class Quests final : public KeeperItem {
public:
    std::string QuestNumber;
    std::string DebugDescription;
    float Priority = 0;
    std::string ModificationId;
    std::string ActivationRuleId;
    std::string ActivationEffectId;
    std::string IconId;
    std::string NameLocId;
    std::string DescriptionLocId;
    std::string ShowAsNew;

    std::unique_ptr<KeeperItem> Clone() const override;

    static void Describe(engine::reflect::TypeBuilder<Quests>& type);
};
