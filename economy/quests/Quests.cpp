/*
 * Copies quest rows and binds their text field names to members for reflection.
 */
#include "economy/quests/Quests.h"

std::unique_ptr<KeeperItem> Quests::Clone() const { return std::make_unique<Quests>(*this); }

// A field added to the class is copied by Clone without further work, but is described only once
// it has a line here.
void Quests::Describe(engine::reflect::TypeBuilder<Quests>& type) {
    type.Base<KeeperItem>()
        .Field("QuestNumber", &Quests::QuestNumber)
        .Field("DebugDescription", &Quests::DebugDescription)
        .Field("Priority", &Quests::Priority)
        .Field("ModificationId", &Quests::ModificationId)
        .Field("ActivationRuleId", &Quests::ActivationRuleId)
        .Field("ActivationEffectId", &Quests::ActivationEffectId)
        .Field("IconId", &Quests::IconId)
        .Field("NameLocId", &Quests::NameLocId)
        .Field("DescriptionLocId", &Quests::DescriptionLocId)
        .Field("ShowAsNew", &Quests::ShowAsNew);
}
