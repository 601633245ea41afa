/*
 * Lets the loader fill the fade template's path from JSON.
 */
#include "framework/config/ViewConfig.h"

namespace Config {

void ViewConfig::Describe(engine::reflect::TypeBuilder<ViewConfig>& type) {
    type.Field("_whiteOutCanvas", &ViewConfig::_whiteOutCanvas);
}

}  // namespace Config
