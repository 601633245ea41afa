#pragma once

#include <limits>
#include <optional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Small drivers of one UI element each: a screen makes one per text or image
// it refreshes and calls setValue as often as it likes; the element is only
// written when the shown value changes (a write re-lays the text out).
// forceSetValue writes a plain text and forgets the cached value.

class TextView {
public:
    explicit TextView(engine::Text* text) : _text(text) {}
    // The localized text of formatId.
    void setValue(const std::string& formatId);
    void forceSetValue(const std::string& text);

private:
    engine::Handle<engine::Text> _text;
    // None until the first write and after forceSetValue, so an empty id is written too.
    std::optional<std::string> _formatId;
};

class NumberView {
public:
    explicit NumberView(engine::Text* text) : _text(text) {}
    // The number with its "K", "M" or "MM" suffix.
    void setValue(float value);
    void forceSetValue(const std::string& text);

private:
    engine::Handle<engine::Text> _text;
    float _value = std::numeric_limits<float>::max();
};

class SimpleFormattedNumberView {
public:
    SimpleFormattedNumberView(engine::Text* text, std::string prefix, std::string postfix)
        : _text(text), _prefix(std::move(prefix)), _postfix(std::move(postfix)) {}
    // prefix + the number with up to three decimals + postfix.
    void setValue(float value);
    void forceSetValue(const std::string& text);

private:
    engine::Handle<engine::Text> _text;
    std::string _prefix;
    std::string _postfix;
    float _value = std::numeric_limits<float>::max();
};

class FormattedNumberView {
public:
    explicit FormattedNumberView(engine::Text* text) : _text(text) {}
    // The localized text of formatId with value as its one argument.
    void setValue(const std::string& formatId, float value);
    void forceSetValue(const std::string& text);

private:
    engine::Handle<engine::Text> _text;
    std::optional<std::string> _formatId;
    float _value = std::numeric_limits<float>::max();
};

class ImageView {
public:
    ImageView(engine::Image* image, std::string iconPrefix = {}, std::string iconPostfix = {},
              std::string modificType = {})
        : _image(image), _iconPrefix(std::move(iconPrefix)), _iconPostfix(std::move(iconPostfix)),
          _modificType(std::move(modificType)) {}
    // The icon table's sprite of prefix + spriteId + postfix (also when there is none).
    void setValue(const std::string& spriteId);

private:
    engine::Handle<engine::Image> _image;
    std::string _iconPrefix;
    std::string _iconPostfix;
    std::string _modificType;
    std::optional<std::string> _spriteId;
};
