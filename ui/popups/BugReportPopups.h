#pragma once

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/popups/BasePopup.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// The mail the player is about to send: title, address and prepared body,
// and a field for the player's description.
class SendEmailPopup : public BasePopup {
public:
    std::function<void(const std::string&)> ReturnBodyAction;
    engine::Handle<engine::Text> sendButtonText;
    engine::Handle<engine::Text> titleField;
    engine::Handle<engine::Text> toAdressField;
    engine::Handle<engine::Text> baseBodyField;
    engine::Handle<engine::InputField> customerNote;
    engine::Handle<engine::Button> _sendButton;

    void Setup(const std::string& title, const std::string& message, const std::string& to,
               std::function<void(const std::string&)> actionMethod);
    // The send button: hands the description over, then closes.
    void OnYesClicked();

    static void Describe(engine::reflect::TypeBuilder<SendEmailPopup>& type);

protected:
    void OnCreated() override;
};

// Shown while the mail goes out.
class MailSendProgressPopup : public BasePopup {
public:
    engine::Handle<engine::Animator> animationAnimator;

    // The animation runs for showTime seconds, then the popup closes.
    void Show(float showTime);
    void Hidden();

    static void Describe(engine::reflect::TypeBuilder<MailSendProgressPopup>& type);

private:
    engine::Routine CloseLater(float seconds);
};

class BugReportResultPopup : public BasePopup {
public:
    engine::Handle<engine::Text> textComponent;

    void ShowMessageText(const std::string& message);
    const std::string& MessageText() const { return message; }
    void Hidden(float hiddenTime);

    static void Describe(engine::reflect::TypeBuilder<BugReportResultPopup>& type);

private:
    engine::Routine CloseLater(float seconds);
    std::string message;
};
