#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/Math.h"

namespace Utils::Misc {

class Extensions {
public:
    // Within twice the smallest positive float: in practice, exactly equal.
    static bool IsEqual(float src, float other);
    static bool IsEqual(const engine::Vector3& src, const engine::Vector3& other);
    static bool IsEqual(const engine::Vector2& src, const engine::Vector2& other);
    // Rounds halves away from zero; values beyond the int range give its ends.
    static int32_t ToFixed(float src);
    static engine::Vector3 ToVector3(const engine::Vector2& src);
    static engine::Vector3 ToVector3(int32_t x, int32_t y);
    static engine::Color WithAlpha(const engine::Color& colour, float a);
    // Moves r right by its own width plus x, in place.
    static engine::Rect& AdvanceX(engine::Rect& r, float x);
    static engine::Rect& AdvanceY(engine::Rect& r, float y);
    // rc grown so that it contains pos.
    static engine::Rect Join(const engine::Rect& rc, const engine::Vector2& pos);
    static bool IsNullOrEmpty(const std::string* s) { return s == nullptr || s->empty(); }
    static bool IsNullOrEmpty(const std::string& s) { return s.empty(); }
    static bool IsNullOrEmpty(const std::optional<std::string>& s) { return !s || s->empty(); }
    static bool HasValue(const std::string* s) { return !IsNullOrEmpty(s); }
    static bool HasValue(const std::string& s) { return !s.empty(); }
    static bool HasValue(const std::optional<std::string>& s) { return !IsNullOrEmpty(s); }
};

}  // namespace Utils::Misc
