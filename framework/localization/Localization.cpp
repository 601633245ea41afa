/*
 * Copies a localization row through its base type and describes the fields by which reflection
 * fills and reads it.
 */
#include "framework/localization/Localization.h"

std::unique_ptr<KeeperItem> Localization::Clone() const { return std::make_unique<Localization>(*this); }

void Localization::Describe(engine::reflect::TypeBuilder<Localization>& type) {
    type.Base<KeeperItem>()
        .Field("DebugDescription", &Localization::DebugDescription)
        .Field("Language", &Localization::Language)
        .Field("Text", &Localization::Text);
}
