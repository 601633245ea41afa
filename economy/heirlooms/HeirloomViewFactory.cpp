/*
 * Turns an heirloom's effects into icons, a tint and an animation, then puts them on a view
 * instantiated from a template. Both factories follow the same path: they return null for a null
 * model, gather the parts with HeirloomViewParts::For, let Make instantiate the template and find
 * the component, and call Init only when one was found. The factories keep no state between calls.
 */
#include "economy/heirlooms/HeirloomViewFactory.h"

#include <cctype>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "framework/services/ResLoader.h"

namespace {

// The reference points into the model's effect, or at a static empty string when the model has no
// effect of that type, so it outlives the call either way. With the empty name, an icon path ends
// at its folder.
const std::string& PartName(const Models::HeirloomModel& model, Models::HeirloomType type) {
    static const std::string none;
    const Models::HeirloomEffect* part = model.GetEffectByType(type);
    return part ? part->Name : none;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

template <typename TComponent>
TComponent* Make(std::string_view path, engine::GameObject* parent) {
    std::shared_ptr<engine::Template> original = Utils::ResLoader::Load<engine::Template>(path);
    if (!original) {
        engine::Debug::LogError("[HeirloomViewFactory] no template at " + std::string(path));
        return nullptr;
    }
    engine::GameObject* root = engine::Instantiate(*original, parent);
    if (!root) return nullptr;
    auto* component = root->GetComponent<TComponent>();
    if (!component) engine::Debug::LogError("[HeirloomViewFactory] " + std::string(path) + " has no heirloom view");
    return component;
}

}  // namespace

std::optional<engine::Color> HeirloomViewParts::ParseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Names match exactly, so "red" is found but "Red" is not.
    if (text.front() != '#') {
        static const std::pair<std::string_view, engine::Color> names[] = {
            {"red", engine::Color::Red()},     {"green", engine::Color::Green()}, {"blue", engine::Color::Blue()},
            {"white", engine::Color::White()}, {"black", engine::Color::Black()}, {"yellow", {1, 0.92f, 0.016f, 1}},
            {"clear", engine::Color::Clear()}};
        for (const auto& [name, colour] : names)
            if (name == text) return colour;
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    // These four lengths keep count at 3 or 4, so the loop stays inside channels and reads whole
    // digit pairs.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha stays at 255 when the text gives only three channels.
    int channels[4] = {255, 255, 255, 255};
    const bool shortForm = hex.size() <= 4;
    const std::size_t count = shortForm ? hex.size() : hex.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        if (shortForm) {
            int d = HexDigit(hex[i]);
            if (d < 0) return std::nullopt;
            // Multiplying by 17 repeats the digit, as 8 * 17 = 136 = 0x88; "#F80" thus gives 255,
            // 136, 0 and alpha 255.
            channels[i] = d * 17;
        } else {
            int hi = HexDigit(hex[2 * i]);
            int lo = HexDigit(hex[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[i] = hi * 16 + lo;
        }
    }
    return engine::Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
}

HeirloomViewParts HeirloomViewParts::For(const Models::HeirloomModel& model) {
    HeirloomViewParts parts;
    parts.PrefixIcon =
        Utils::ResLoader::Load<engine::Sprite>(std::string(PrefixIconPath) + PartName(model, Models::HeirloomType::Prefix));
    parts.NameIcon =
        Utils::ResLoader::Load<engine::Sprite>(std::string(NameIconPath) + PartName(model, Models::HeirloomType::Name));
    const Models::HeirloomEffect* suffix = model.GetEffectByType(Models::HeirloomType::Suffix);
    // Without a suffix the empty text fails to parse, which gives the same transparent tint as an
    // unreadable colour.
    parts.Tint = ParseHtmlColor(suffix ? suffix->ColorHex : "").value_or(engine::Color(0, 0, 0, 0));
    // The name sits between folder and ending, so an honorific named "X" loads
    // "Animations/HeirloomAnimations/Honorific/XAnimator".
    parts.HonorificAnimation = engine::AnimatorController::Load(
        std::string(HonorificAnimationPath) + PartName(model, Models::HeirloomType::Honorific) + "Animator");
    return parts;
}

IHeirloomView* HeirloomViewFactory::GenerateHeirloomView(const std::shared_ptr<Models::HeirloomModel>& model,
                                                         engine::GameObject* parent) {
    if (!model) return nullptr;
    HeirloomViewParts parts = HeirloomViewParts::For(*model);
    IHeirloomView* view = Make<IHeirloomView>(HeirloomViewTemplatePath, parent);
    if (view) view->Init(model, parts);
    return view;
}

IHeirloomRewardPresenter* HeirloomRewardFactory::GenerateHeirloomRewardPresenter(
    const std::shared_ptr<Models::HeirloomModel>& model, engine::GameObject* parent) {
    if (!model) return nullptr;
    HeirloomViewParts parts = HeirloomViewParts::For(*model);
    IHeirloomRewardPresenter* presenter = Make<IHeirloomRewardPresenter>(HeirloomViewTemplatePath, parent);
    // Unlike the heirloom view, the presenter receives only the model's name and parts, not the
    // model itself.
    if (presenter) presenter->Init(model->Name, parts);
    return presenter;
}
