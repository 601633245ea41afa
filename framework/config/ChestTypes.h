#pragma once

#include "engine/reflect/TypeInfo.h"

// The definition of the type the chest signals declare.
enum class ChestTypes : int { regular = 0, silver = 1, gold = 2 };
void DescribeEnum(engine::reflect::EnumBuilder<ChestTypes>& e);
