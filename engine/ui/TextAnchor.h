#pragma once

namespace engine {

// Where content sits in a rect: rows upper, middle, lower; columns left, center, right.
// Shared by texts (alignment) and layout groups (child alignment).
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

}  // namespace engine
