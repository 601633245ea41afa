#pragma once

// tweeny's headers use the fixed-width integer types without including them.
#include <cstdint>

#include <tweeny/easing.h>
