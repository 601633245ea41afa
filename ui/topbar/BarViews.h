#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Small views over one label or image that write only when the value changed.

class BarTextView {
public:
    explicit BarTextView(engine::Text* label) : label(label) {}
    // The localized text of the id.
    void Set(const std::string& locId);

private:
    engine::Handle<engine::Text> label;
    std::optional<std::string> shown;
};

class BarNumberView {
public:
    explicit BarNumberView(engine::Text* label) : label(label) {}
    void Set(float value);

private:
    engine::Handle<engine::Text> label;
    std::optional<float> shown;
};

class BarImageView {
public:
    BarImageView(engine::Image* image, std::string prefix, std::string postfix)
        : image(image), prefix(std::move(prefix)), postfix(std::move(postfix)) {}
    void Set(const std::string& iconId);

private:
    engine::Handle<engine::Image> image;
    std::string prefix;
    std::string postfix;
    std::optional<std::string> shown;
};
