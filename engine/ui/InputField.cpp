/*
 * Edits a single line of text stored as UTF-8, filtering whatever comes in and pushing the result
 * to a text component and a placeholder. Whole-text changes go through Set and typed text through
 * OnTextInput; both use Filter, then store, refresh the display and notify, in that order, so
 * listeners see the field already updated. Focus normally follows the event system's selection:
 * activating and deactivating change the selection, and OnSelect and OnDeselect change the focus
 * flag.
 */
#include "engine/ui/InputField.h"

#include "engine/assets/FieldConverters.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Byte length of the UTF-8 sequence starting with lead (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    // The high bits of the lead byte give the length: 0xC3 shifted right by 5 is 6, so two bytes,
    // and 0xE2 shifted by 4 is 0xE, so three. The result is at least 1, which keeps the loops that
    // step by it moving.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// A sequence cut off at the end of the string still counts as one.
int CodePointCount(const std::string& s) {
    int count = 0;
    for (std::size_t i = 0; i < s.size(); i += SequenceLength(static_cast<unsigned char>(s[i]))) ++count;
    return count;
}

void PopCodePoint(std::string& s) {
    if (s.empty()) return;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a whole character goes:
    // "aé" is 61 C3 A9, i moves from 2 to 1, and "a" remains.
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

}  // namespace

void InputField::SetCharacterLimit(int value) {
    characterLimit_ = value < 0 ? 0 : value;
    // Filters the current text again, so a lower limit trims it at once and notifies if that
    // changed it.
    Set(text_, true);
}

Text* InputField::TextComponent() const { return dynamic_cast<Text*>(textComponent_.Get()); }

void InputField::SetTextComponent(Text* text) {
    textComponent_ = Handle<Graphic>(text);
    UpdateDisplay();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = Handle<Graphic>(placeholder);
    UpdateDisplay();
}

// Returns just the accepted part of text; existing supplies the character count, whether a point
// is already used and whether a sign may still come. With a limit of 3, "12a34" as IntegerNumber
// gives "123", since rejected characters do not count. As DecimalNumber without a limit, "-1.2.3"
// gives "-1.23".
std::string InputField::Filter(const std::string& text, const std::string& existing) const {
    std::string out;
    int count = CodePointCount(existing);
    bool hasPoint = existing.find('.') != std::string::npos;
    for (std::size_t i = 0; i < text.size();) {
        // Capped at the bytes left, so a truncated last sequence does not carry i past the end.
        std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        std::string cp = text.substr(i, n);
        i += n;
        if (cp == "\n" || cp == "\r") continue;
        if (characterLimit_ > 0 && count >= characterLimit_) break;
        if (contentType_ != ContentType::Standard) {
            // Multi-byte characters become '\0', which fails the digit, sign and point tests
            // below.
            char c = cp.size() == 1 ? cp[0] : '\0';
            bool digit = c >= '0' && c <= '9';
            bool sign = c == '-' && existing.empty() && out.empty();
            bool point = contentType_ == ContentType::DecimalNumber && c == '.' && !hasPoint;
            if (!digit && !sign && !point) continue;
            hasPoint = hasPoint || point;
        }
        out += cp;
        ++count;
    }
    return out;
}

void InputField::Set(std::string text, bool notify) {
    std::string filtered = Filter(text, {});
    // Compared after filtering, so input that differs just in rejected characters raises no event.
    // The display is refreshed even then.
    if (filtered == text_) {
        UpdateDisplay();
        return;
    }
    text_ = std::move(filtered);
    UpdateDisplay();
    if (notify) OnValueChanged.Invoke(text_);
}

void InputField::UpdateDisplay() {
    if (Text* t = TextComponent()) t->SetText(text_);
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    // With an event system, focus is left to the selection change; without one, OnSelect is called
    // directly so the field still works.
    if (EventSystem* events = EventSystem::Current()) {
        events->SetSelectedGameObject(&GetGameObject());
    } else {
        OnSelect();
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    EventSystem* events = EventSystem::Current();
    // Clears the selection just when this field holds it, so another object's selection is not
    // lost.
    if (events && events->CurrentSelectedGameObject() == &GetGameObject()) {
        events->SetSelectedGameObject(nullptr);
    } else {
        OnDeselect();
    }
}

void InputField::OnPointerDown(PointerEventData& data) {
    if (data.Button == 0) ActivateInputField();
}

void InputField::OnSelect() {
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again returns early and
    // OnEndEdit is not raised twice.
    focused_ = false;
    OnEndEdit.Invoke(text_);
}

void InputField::OnTextInput(const std::string& text) {
    if (!focused_ || !IsInteractable()) return;
    // Passing the current text makes the limit and the single decimal point apply to the combined
    // result.
    std::string added = Filter(text, text_);
    if (added.empty()) return;
    text_ += added;
    UpdateDisplay();
    OnValueChanged.Invoke(text_);
}

void InputField::OnKeyDown(KeyCode key) {
    if (!focused_ || !IsInteractable()) return;
    if (key == KeyCode::Backspace && !text_.empty()) {
        PopCodePoint(text_);
        UpdateDisplay();
        OnValueChanged.Invoke(text_);
    } else if (key == KeyCode::Return || key == KeyCode::KeypadEnter || key == KeyCode::Escape) {
        // Escape ends the edit just as Return does and keeps the typed text.
        DeactivateInputField();
    }
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Describe(reflect::TypeBuilder<InputField>& type) {
    // Text is bound to the setter that does not notify, so writing that property through
    // reflection leaves OnValueChanged silent.
    type.Property("Interactable", &InputField::Interactable, &InputField::SetInteractable)
        .Property("Text", &InputField::GetText, &InputField::SetTextWithoutNotify)
        .Property("CharacterLimit", &InputField::CharacterLimit, &InputField::SetCharacterLimit)
        .Property("ContentType", &InputField::GetContentType, &InputField::SetContentType)
        .Property(
            "TextComponent", [](const InputField& f) { return Handle<Text>(f.TextComponent()); },
            [](InputField& f, Handle<Text> t) { f.SetTextComponent(t.Get()); })
        .Property(
            "Placeholder", [](const InputField& f) { return f.placeholder_; },
            [](InputField& f, Handle<Graphic> p) { f.placeholder_ = std::move(p); });
}


void DescribeEnum(reflect::EnumBuilder<InputField::ContentType>& e) { e.Value("Standard", InputField::ContentType::Standard).Value("IntegerNumber", InputField::ContentType::IntegerNumber).Value("DecimalNumber", InputField::ContentType::DecimalNumber); }

}  // namespace engine
