/*
 * Registers four passive components and describes the fields of the two that have any, giving each
 * field a name.
 */
#include "ui/widgets/Holders.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/reflect/TypeInfo.h"

void FoundResourceLabel::Describe(engine::reflect::TypeBuilder<FoundResourceLabel>& type) {
    // The strings match the members' spelling exactly, ammount included, so keep them apart from
    // any tidying of names.
    type.Field("resources", &FoundResourceLabel::resources)
        .Field("icon", &FoundResourceLabel::icon)
        .Field("ammount", &FoundResourceLabel::ammount);
}

void BaseKeeperView::Describe(engine::reflect::TypeBuilder<BaseKeeperView>& type) {
    type.Field("KeeperName", &BaseKeeperView::KeeperName);
}

REGISTER_TEMPLATE_COMPONENT(FoundResourceLabel);
REGISTER_TEMPLATE_COMPONENT(BaseKeeperView);
REGISTER_TEMPLATE_COMPONENT(KeeperListView);
REGISTER_TEMPLATE_COMPONENT(ClaimButton);
