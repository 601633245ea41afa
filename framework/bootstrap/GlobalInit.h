#pragma once

#include "engine/core/Component.h"

namespace Bootstrap {

// An empty scene component.
class GlobalInit : public engine::Component {};

}  // namespace Bootstrap
