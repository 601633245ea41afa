#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The standard easing curves. The curves come from tweeny; only the back family
// with a non-default overshoot is computed here, since tweeny fixes it.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

namespace easing {
inline constexpr float DefaultOvershoot = 1.70158f;

// The eased fraction for t in [0, 1] (back and elastic curves leave [0, 1] in between).
float Evaluate(Ease ease, float t, float overshoot = DefaultOvershoot);

// "OutBack", "InOutSine", ... as templates write them; nullopt for an unknown name.
std::optional<Ease> Parse(std::string_view name);
const char* Name(Ease ease);
}  // namespace easing

}  // namespace engine
