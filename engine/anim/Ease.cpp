/*
 * Maps a linear fraction to an eased one, and turns curve names into enum values and back.
 * Evaluate settles both ends itself and hands what lies between to a tweeny curve, or to the local
 * back formulas when the caller picks another overshoot. Parse and Name share one table, whose
 * order ties each string to its enum value. No state is kept between calls.
 */
#include "engine/anim/Ease.h"

#include <array>
#include <cmath>

#include "engine/anim/TweenyInclude.h"

namespace engine::easing {
namespace {

using E = tweeny::easing;

// Indexed by the enum's numeric value, so the order must match Ease exactly; a curve added in one
// place only would shift the names after it.
constexpr std::array<const char*, 31> names = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
};

// The back curves with a chosen overshoot (the same equations tweeny uses with its fixed one).
float BackIn(float t, float s) { return t * t * ((s + 1) * t - s); }
float BackOut(float t, float s) {
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}
// Two half-size back curves joined in the middle: at t = 0.5 the doubled t is 1, the second half
// takes over with -1, and the result is 0.5 for whatever s.
float BackInOut(float t, float s) {
    s *= 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot) {
    // The ends are returned exactly, so no curve's rounding leaves a finished tween slightly off
    // its target.
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    const float a = 0, b = 1;
    switch (ease) {
        case Ease::Linear: return E::linear.run(t, a, b);
        case Ease::InSine: return E::sinusoidalIn.run(t, a, b);
        case Ease::OutSine: return E::sinusoidalOut.run(t, a, b);
        case Ease::InOutSine: return E::sinusoidalInOut.run(t, a, b);
        case Ease::InQuad: return E::quadraticIn.run(t, a, b);
        case Ease::OutQuad: return E::quadraticOut.run(t, a, b);
        case Ease::InOutQuad: return E::quadraticInOut.run(t, a, b);
        case Ease::InCubic: return E::cubicIn.run(t, a, b);
        case Ease::OutCubic: return E::cubicOut.run(t, a, b);
        case Ease::InOutCubic: return E::cubicInOut.run(t, a, b);
        case Ease::InQuart: return E::quarticIn.run(t, a, b);
        case Ease::OutQuart: return E::quarticOut.run(t, a, b);
        case Ease::InOutQuart: return E::quarticInOut.run(t, a, b);
        case Ease::InQuint: return E::quinticIn.run(t, a, b);
        case Ease::OutQuint: return E::quinticOut.run(t, a, b);
        case Ease::InOutQuint: return E::quinticInOut.run(t, a, b);
        case Ease::InExpo: return E::exponentialIn.run(t, a, b);
        case Ease::OutExpo: return E::exponentialOut.run(t, a, b);
        case Ease::InOutExpo: return E::exponentialInOut.run(t, a, b);
        case Ease::InCirc: return E::circularIn.run(t, a, b);
        case Ease::OutCirc: return E::circularOut.run(t, a, b);
        case Ease::InOutCirc: return E::circularInOut.run(t, a, b);
        case Ease::InElastic: return E::elasticIn.run(t, a, b);
        case Ease::OutElastic: return E::elasticOut.run(t, a, b);
        case Ease::InOutElastic: return E::elasticInOut.run(t, a, b);
        case Ease::InBack:
            // An exact comparison is enough: callers who leave the overshoot alone pass this very
            // constant.
            return overshoot == DefaultOvershoot ? E::backIn.run(t, a, b) : BackIn(t, overshoot);
        case Ease::OutBack:
            return overshoot == DefaultOvershoot ? E::backOut.run(t, a, b) : BackOut(t, overshoot);
        case Ease::InOutBack:
            return overshoot == DefaultOvershoot ? E::backInOut.run(t, a, b) : BackInOut(t, overshoot);
        case Ease::InBounce: return E::bounceIn.run(t, a, b);
        case Ease::OutBounce: return E::bounceOut.run(t, a, b);
        case Ease::InOutBounce: return E::bounceInOut.run(t, a, b);
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

// The match is on the whole name and case-sensitive: "outback" gives nullopt.
std::optional<Ease> Parse(std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (name == names[i]) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

const char* Name(Ease ease) {
    // Unsigned, so a negative value becomes a huge index and the one comparison below covers both
    // ends.
    auto i = static_cast<std::size_t>(ease);
    return i < names.size() ? names[i] : "Linear";
}

}  // namespace engine::easing
