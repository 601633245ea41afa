#pragma once

#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

// The sprite of an icon id through the icon table's "default" rows (id to
// resource path); null when the table has no row or the file is missing.
std::shared_ptr<engine::Sprite> IconSprite(const std::string& iconId);
