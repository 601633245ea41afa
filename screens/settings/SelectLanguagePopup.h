#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnapPicker.h"
#include "engine/ui/Text.h"
#include "ui/popups/BasePopup.h"

namespace engine::di {
class SignalBus;
}

// The language picker: one entry per language of the localisation table, the
// centred one is the choice; OK makes it the player's language.
class SelectLanguagePopup : public BasePopup {
public:
    engine::Handle<engine::Text> titlePanel;
    engine::Handle<engine::Text> okayButtonText;
    engine::Handle<engine::Text> backButtonText;
    engine::Handle<engine::ScrollSnapPicker> languagesRect;
    engine::Handle<engine::RectTransform> languagesRectContent;
    // The entry template: a text showing the language's own name.
    std::shared_ptr<engine::Template> languagePrefab;
    std::string titleLoc = "language_info_title";
    std::string backLoc = "Back_loc";
    std::string langDescr = "Languages";
    engine::Handle<engine::Button> _okayButton;
    engine::Handle<engine::Button> _backButton;

    void Construct(engine::di::SignalBus& signalBus);

    void UpdateLanguagesList();
    void OnOkayButtonClicked();
    engine::GameObject* CreateItem(engine::RectTransform& container, const std::string& text);
    // The language codes of the entries, in the picker's order.
    const std::vector<std::string>& EntryLanguages() const { return entryLanguages; }

    static void Describe(engine::reflect::TypeBuilder<SelectLanguagePopup>& type);

protected:
    void OnCreated() override;
    void Start() override;

private:
    engine::di::SignalBus* signalBus = nullptr;
    std::vector<std::string> entryLanguages;
};
