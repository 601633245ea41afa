/*
 * Gives the base row its copy, which carries the Id alone, and its reflection entry, which names
 * SerializableObject as base.
 */
#include "framework/keepers/KeeperItem.h"

#include "engine/reflect/ClassRegistry.h"

std::unique_ptr<KeeperItem> KeeperItem::Clone() const {
    auto copy = std::make_unique<KeeperItem>();
    copy->Id = Id;
    return copy;
}

void KeeperItem::Describe(engine::reflect::TypeBuilder<KeeperItem>& type) { type.Base<SerializableObject>(); }
