/*
 * Registers the settings' one field for reflection under the name "_token".
 */
#include "persistence/network/DummyAuthSettings.h"

namespace Config {

void DummyAuthSettings::Describe(engine::reflect::TypeBuilder<DummyAuthSettings>& type) {
    type.Field("_token", &DummyAuthSettings::_token);
}

}  // namespace Config
