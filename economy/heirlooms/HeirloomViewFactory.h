#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "economy/heirlooms/HeirloomModel.h"
#include "engine/ui/Math.h"

namespace engine {
class AnimatorController;
class GameObject;
class Sprite;
}  // namespace engine

// What a heirloom's look is made of, from its parts.
struct HeirloomViewParts {
    std::shared_ptr<engine::Sprite> PrefixIcon;
    std::shared_ptr<engine::Sprite> NameIcon;
    // From the suffix's colour; all channels 0 when it does not parse.
    engine::Color Tint{0, 0, 0, 0};
    std::shared_ptr<const engine::AnimatorController> HonorificAnimation;

    static constexpr std::string_view PrefixIconPath = "HeirloomResources/Prefix/";
    static constexpr std::string_view NameIconPath = "HeirloomResources/Icons/";
    static constexpr std::string_view HonorificAnimationPath = "Animations/HeirloomAnimations/Honorific/";

    static HeirloomViewParts For(const Models::HeirloomModel& model);
    // "#RGB", "#RRGGBB", "#RRGGBBAA" or a basic colour name.
    static std::optional<engine::Color> ParseHtmlColor(std::string_view text);
};

// A component of the view templates; the heirloom window's views implement it.
class IHeirloomView {
public:
    virtual ~IHeirloomView() = default;
    virtual void Init(const std::shared_ptr<Models::HeirloomModel>& model, const HeirloomViewParts& parts) = 0;
};

class IHeirloomRewardPresenter {
public:
    virtual ~IHeirloomRewardPresenter() = default;
    virtual void Init(const std::string& rewardName, const HeirloomViewParts& parts) = 0;
};

class HeirloomViewFactory {
public:
    static constexpr std::string_view HeirloomViewTemplatePath = "Prefabs/HeirloomView";
    // Null, logged, when the template is missing or has no view component.
    IHeirloomView* GenerateHeirloomView(const std::shared_ptr<Models::HeirloomModel>& model,
                                        engine::GameObject* parent = nullptr);
};

class HeirloomRewardFactory {
public:
    static constexpr std::string_view HeirloomViewTemplatePath = "Prefabs/HeirloomRewardPresenter";
    IHeirloomRewardPresenter* GenerateHeirloomRewardPresenter(const std::shared_ptr<Models::HeirloomModel>& model,
                                                              engine::GameObject* parent = nullptr);
};
