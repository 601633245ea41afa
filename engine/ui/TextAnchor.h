#pragma once

namespace engine {

// Where content sits in a rect: rows upper, middle, lower; columns left, center, right.
// Shared by texts (alignment) and layout groups (child alignment).
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

namespace reflect {
template <typename E>
class EnumBuilder;
}
// The names ("UpperLeft".."LowerRight"); declared with the enum so that every
// description that uses it sees the names, defined in Text.cpp.
void DescribeEnum(reflect::EnumBuilder<TextAnchor>& e);

}  // namespace engine
