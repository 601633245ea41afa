/*
 * Drives three popups around sending a mail: one collects the player's note, one plays an
 * animation while the mail goes out, one shows a result text. SendEmailPopup expects Setup first;
 * its button then passes the note to the stored action and closes. The other two close themselves
 * through a timer coroutine, started by Show or Hidden.
 */
#include "ui/popups/BugReportPopups.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/reflect/TypeInfo.h"
#include "framework/localization/LocalizationKeeper.h"

void SendEmailPopup::OnCreated() {
    BasePopup::OnCreated();
    if (engine::Button* send = _sendButton.Get()) send->OnClick.AddListener([this] { OnYesClicked(); });
}

void SendEmailPopup::Setup(const std::string& title, const std::string& message, const std::string& to,
                           std::function<void(const std::string&)> actionMethod) {
    if (engine::Text* label = sendButtonText.Get()) label->SetText(LocalizationKeeper::Instance().Localize("send_info_title"));
    if (engine::Text* label = titleField.Get()) label->SetText(title);
    if (engine::Text* label = toAdressField.Get()) label->SetText(to);
    if (engine::Text* label = baseBodyField.Get()) label->SetText(message);
    ReturnBodyAction = std::move(actionMethod);
}

void SendEmailPopup::OnYesClicked() {
    // The object outlives Close until the end of the frame, so a second tap can still arrive; this
    // keeps it from sending again.
    if (IsClosed()) return;
    const std::string note = customerNote ? customerNote->GetText() : std::string();
    // Called through a copy, so the action may replace ReturnBodyAction while it runs. The note is
    // empty when no input field is set.
    if (auto action = ReturnBodyAction) action(note);
    Close();
}

void SendEmailPopup::Describe(engine::reflect::TypeBuilder<SendEmailPopup>& type) {
    type.Base<BasePopup>()
        .Field("sendButtonText", &SendEmailPopup::sendButtonText)
        .Field("titleField", &SendEmailPopup::titleField)
        .Field("toAdressField", &SendEmailPopup::toAdressField)
        .Field("baseBodyField", &SendEmailPopup::baseBodyField)
        .Field("customerNote", &SendEmailPopup::customerNote)
        .Field("_sendButton", &SendEmailPopup::_sendButton);
}

void MailSendProgressPopup::Show(float showTime) {
    if (engine::Animator* animator = animationAnimator.Get()) {
        // Stretches a one-second animation to showTime: 4 seconds gives speed 0.25. Zero or less
        // keeps the current speed, which avoids a division by zero.
        if (showTime > 0) animator->SetSpeed(1.0f / showTime);
        animator->SetEnabled(true);
    }
    StartCoroutine(CloseLater(showTime));
}

void MailSendProgressPopup::Hidden() {
    // Lifts any closing ban, since Close would otherwise be refused and the popup would stay.
    AllowClosing = true;
    Close();
}

engine::Routine MailSendProgressPopup::CloseLater(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    Hidden();
}

void MailSendProgressPopup::Describe(engine::reflect::TypeBuilder<MailSendProgressPopup>& type) {
    type.Base<BasePopup>().Field("animationAnimator", &MailSendProgressPopup::animationAnimator);
}

void BugReportResultPopup::ShowMessageText(const std::string& text) {
    message = text;
    if (engine::Text* label = textComponent.Get()) label->SetText(text);
}

void BugReportResultPopup::Hidden(float hiddenTime) { StartCoroutine(CloseLater(hiddenTime)); }

engine::Routine BugReportResultPopup::CloseLater(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    // AllowClosing still applies here, unlike in MailSendProgressPopup. If the player closed the
    // popup earlier, this call does nothing.
    Close();
}

void BugReportResultPopup::Describe(engine::reflect::TypeBuilder<BugReportResultPopup>& type) {
    type.Base<BasePopup>().Field("textComponent", &BugReportResultPopup::textComponent);
}

REGISTER_TEMPLATE_COMPONENT(SendEmailPopup);
REGISTER_TEMPLATE_COMPONENT(MailSendProgressPopup);
REGISTER_TEMPLATE_COMPONENT(BugReportResultPopup);
