/*
 * Drives single texts and images through a cache of the last value shown. Each setValue compares
 * first, then stores the new value before writing, so the cache advances even if the element is
 * gone. Forcing a text resets the cache, which makes the next setValue write even a value shown
 * earlier.
 */
#include "ui/widgets/Views.h"

#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/localization/LocalizedText.h"

namespace {
// Marks a number cache as empty, so this exact value cannot itself be shown right after a reset.
constexpr float NoValue = std::numeric_limits<float>::max();

void Write(const engine::Handle<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->SetText(std::move(value));
}
}  // namespace

void TextView::setValue(const std::string& formatId) {
    if (formatId == _formatId) return;
    _formatId = formatId;
    LocalizedText::SetId(_text.Get(), formatId);
}

void TextView::forceSetValue(const std::string& text) {
    Write(_text, text);
    _formatId.reset();
}

void NumberView::setValue(float value) {
    if (value == _value) return;
    _value = value;
    Write(_text, LocalizationKeeper::Instance().LocalizeNumber(value));
}

void NumberView::forceSetValue(const std::string& text) {
    Write(_text, text);
    _value = NoValue;
}

void SimpleFormattedNumberView::setValue(float value) {
    if (value == _value) return;
    _value = value;
    Write(_text, LocalizationKeeper::simpleFormatNumber(value, _prefix, _postfix));
}

void SimpleFormattedNumberView::forceSetValue(const std::string& text) {
    Write(_text, text);
    _value = NoValue;
}

void FormattedNumberView::setValue(const std::string& formatId, float value) {
    if (formatId == _formatId && value == _value) return;
    _formatId = formatId;
    _value = value;
    // The lambda holds its own copies of the id and value, so it does not depend on the arguments
    // outliving this call.
    LocalizedText::Set(_text.Get(), [formatId, value] {
        return LocalizationKeeper::Instance().Localize(formatId, {LocalizationArg(value)});
    });
}

void FormattedNumberView::forceSetValue(const std::string& text) {
    Write(_text, text);
    _formatId.reset();
    _value = NoValue;
}

void ImageView::setValue(const std::string& spriteId) {
    if (spriteId == _spriteId) return;
    _spriteId = spriteId;
    // The id is already cached here, so a lookup that finds no sprite is not repeated until the id
    // changes.
    auto sprite = GameResourcesKeeper::Instance().GetSpriteById(_iconPrefix + spriteId + _iconPostfix, true, false,
                                                                 _modificType);
    if (engine::Image* image = _image.Get()) image->SetSprite(std::move(sprite));
}
