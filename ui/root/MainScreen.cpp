/*
 * Makes the main screen by copying its template, with no parent, into the scene. The template
 * names its component classes as data, so the code also refers to those classes directly to keep
 * them in the program. The caller gets the copy's root object.
 */
#include "ui/root/MainScreen.h"

#include <tuple>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Debug.h"
#include "ui/navigation/NavigationPanel.h"
#include "ui/popups/BugReportPopups.h"
#include "ui/popups/LoadingImagePopup.h"
#include "ui/popups/PromptPopup.h"
#include "ui/popups/PopupsController.h"
#include "ui/lists/ListClasses.h"
#include "ui/root/UIRoot.h"
#include "ui/topbar/TopBar.h"

namespace {

// Each class registers itself for templates in its own file; naming one
// symbol of each file keeps the linker from dropping a class only templates name.
void KeepTemplateClassesLinked() {
    // Taking the address of a Describe function makes the linker bring in the object file that
    // defines it, and the static registration in that file comes along. When a new class is named
    // only by templates, add its Describe here.
    [[maybe_unused]] static const auto classes = std::make_tuple(
        &UIRoot::Describe, &SafeAreaView::Describe, &MainBackgroundController::Describe, &TopBar::Describe,
        &NavigationPanel::Describe, &NavigationPanelContent::Describe, &TabButton::Describe,
        &NavigationButtonView::Describe, &PopupsController::Describe, &BasePopup::Describe, &InfoPopup::Describe,
        &PromptPopup::Describe, &PromptOrBuyPopup::Describe, &SpeedUpTradePopup::Describe,
        &LoadingImagePopup::Describe, &ModificationPanelBehaviour::Describe, &ModificationWindowBehaviour::Describe,
        &PlainWindow::Describe, &HelpWindow::Describe, &TabbedWindowBase::Describe, &ModificationWindowTab::Describe,
        &ModificationWindowTabItem::Describe, &TabInfoLabel::Describe, &SendEmailPopup::Describe,
        &MailSendProgressPopup::Describe, &BugReportResultPopup::Describe);
}

}  // namespace

engine::GameObject* BuildMainScreen() {
    KeepTemplateClassesLinked();
    KeepListClassesLinked();
    auto original = engine::Resources::Load<engine::Template>(MainScreenTemplate);
    // Instantiate takes the template by reference, so a failed load has to end here.
    if (!original) {
        engine::Debug::LogError(std::string("[UI] no main screen template at ") + MainScreenTemplate);
        return nullptr;
    }
    return engine::Instantiate(*original, nullptr);
}
