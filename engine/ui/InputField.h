#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

namespace reflect {
template <typename T>
class TypeBuilder;
template <typename E>
class EnumBuilder;
}  // namespace reflect

class Text;

// A line of text the player types into. Pressing it focuses it (it becomes the
// event system's selected object); typed text and keys then go to it.
// Return, Escape or pressing elsewhere ends the edit (OnEndEdit).
class InputField : public Selectable,
                   public IPointerDownHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber };

    const std::string& GetText() const { return text_; }
    // Trimmed to the limit and the content type; OnValueChanged when it changes.
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    UiEvent<std::string> OnValueChanged;
    UiEvent<std::string> OnEndEdit;

    // Characters (code points); 0 for no limit.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int value);
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType type) { contentType_ = type; }

    // Shows the text; the placeholder is shown while the text is empty.
    Text* TextComponent() const;
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& text) override;
    void OnKeyDown(KeyCode key) override;

    static void Describe(reflect::TypeBuilder<InputField>& type);

protected:
    void OnDisable() override;

private:
    void Set(std::string text, bool notify);
    std::string Filter(const std::string& text, const std::string& existing) const;
    void UpdateDisplay();

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    // Held as its base so this header does not need Text's.
    Handle<Graphic> textComponent_;
    Handle<Graphic> placeholder_;
    bool focused_ = false;
};

void DescribeEnum(reflect::EnumBuilder<InputField::ContentType>& e);

}  // namespace engine
