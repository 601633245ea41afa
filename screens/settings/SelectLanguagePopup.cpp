/*
 * Lets the player pick a language from a snapping list and applies it only on okay; back closes
 * without a change. OnCreated binds the buttons, then Start sets the texts and fills the list. The
 * picker reports only an index, so entryLanguages is kept in the same order as the list's children
 * and turns that index back into a language.
 */
#include "screens/settings/SelectLanguagePopup.h"

#include <algorithm>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Debug.h"
#include "engine/di/SignalBus.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/signals/LocalizationSignals.h"
#include "framework/localization/LocalizedText.h"

// Keeps a plain pointer without owning the bus, so the bus must outlive the popup's use of it.
void SelectLanguagePopup::Construct(engine::di::SignalBus& bus) { signalBus = &bus; }

void SelectLanguagePopup::OnCreated() {
    BasePopup::OnCreated();
    if (engine::Button* okay = _okayButton.Get()) okay->OnClick.AddListener([this] { OnOkayButtonClicked(); });
    if (engine::Button* back = _backButton.Get()) back->OnClick.AddListener([this] { Close(); });
}

void SelectLanguagePopup::Start() {
    LocalizedText::SetId(titlePanel.Get(), titleLoc);
    // This id is fixed in code, while the title and back ids come from described fields.
    LocalizedText::SetId(okayButtonText.Get(), "Okay_loc");
    LocalizedText::SetId(backButtonText.Get(), backLoc);
    UpdateLanguagesList();
}

// Returns null when there is no template or it can't be instantiated. An entry without a text on
// its own object is still returned, just unlabelled.
engine::GameObject* SelectLanguagePopup::CreateItem(engine::RectTransform& container, const std::string& text) {
    engine::GameObject* item = languagePrefab ? engine::Instantiate(*languagePrefab, &container.GetGameObject()) : nullptr;
    if (!item) {
        engine::Debug::LogError("[Settings] no language entry template");
        return nullptr;
    }
    if (auto* label = item->GetComponent<engine::Text>()) label->SetText(text);
    return item;
}

// Rebuilds the list from nothing, so it can be called again without doubling entries.
void SelectLanguagePopup::UpdateLanguagesList() {
    engine::RectTransform* content = languagesRectContent.Get();
    if (!content) return;
    engine::GameObject& list = content->GetGameObject();
    // Detach first: a destroyed entry stays a child until the frame ends, and the picker counts children.
    while (list.ChildCount() > 0) {
        engine::GameObject* child = list.GetChild(0);
        child->SetParent(nullptr);
        engine::Destroy(child);
    }
    entryLanguages.clear();
    LocalizationKeeper& keeper = LocalizationKeeper::Instance();
    const std::string current = keeper.GetCurrentLanguage();
    // Stays 0, the first entry, when the current language isn't among the selectable ones.
    int currentIndex = 0;
    float entryHeight = 0;
    for (const auto& row : keeper.GetSelectableLanguages(langDescr)) {
        engine::GameObject* item = CreateItem(*content, row->Text);
        // Stopping before the push keeps entryLanguages in step with the children; entries already
        // made stay usable.
        if (!item) break;
        // The entry remembers its own row: two languages may share a name.
        if (row->Language == current) currentIndex = static_cast<int>(entryLanguages.size());
        entryLanguages.push_back(row->Language);
        if (auto* rect = engine::RectTransform::Of(*item)) entryHeight = rect->SizeDelta().y;
    }
    // Room above the first entry and below the last, so each can reach the centre.
    engine::ScrollSnapPicker* picker = languagesRect.Get();
    auto* viewport = picker ? engine::RectTransform::Of(picker->GetGameObject()) : nullptr;
    if (auto* layout = list.GetComponent<engine::LayoutGroup>(); layout && viewport) {
        // A viewport 300 high with entries of 60 gets (300 - 60) / 2 = 120 above and below. The
        // height is that of the last entry, so entries are taken to be equally tall. An entry
        // taller than the viewport gives 0 instead of a negative pad.
        const int pad = std::max(0, static_cast<int>((viewport->GetRect().height - entryHeight) / 2));
        layout->SetPadding(engine::RectOffset{0, 0, pad, pad});
    }
    // Selected last, once the entries and padding are in place, and without telling listeners, as
    // the player hasn't chosen anything yet.
    if (picker && !entryLanguages.empty()) picker->SetSelectedIndexWithoutNotify(currentIndex);
}

void SelectLanguagePopup::OnOkayButtonClicked() {
    engine::ScrollSnapPicker* picker = languagesRect.Get();
    // With no picker the index is -1, which fails the range check: the language stays and the
    // popup still closes.
    const int index = picker ? picker->SelectedIndex() : -1;
    if (index >= 0 && index < static_cast<int>(entryLanguages.size())) {
        // Set before the signal is fired, so a listener that asks the keeper finds the new
        // language.
        LocalizationKeeper::Instance().SetCurrentLanguage(entryLanguages[static_cast<std::size_t>(index)]);
        if (signalBus) signalBus->Fire(LocalizationSignals::LanguageChanged{});
    }
    Close();
}

// Adds to the base popup's fields; signalBus and entryLanguages are left out because they are
// filled at run time.
void SelectLanguagePopup::Describe(engine::reflect::TypeBuilder<SelectLanguagePopup>& type) {
    type.Base<BasePopup>()
        .Field("titlePanel", &SelectLanguagePopup::titlePanel)
        .Field("okayButtonText", &SelectLanguagePopup::okayButtonText)
        .Field("backButtonText", &SelectLanguagePopup::backButtonText)
        .Field("languagesRect", &SelectLanguagePopup::languagesRect)
        .Field("languagesRectContent", &SelectLanguagePopup::languagesRectContent)
        .Field("languagePrefab", &SelectLanguagePopup::languagePrefab)
        .Field("titleLoc", &SelectLanguagePopup::titleLoc)
        .Field("backLoc", &SelectLanguagePopup::backLoc)
        .Field("langDescr", &SelectLanguagePopup::langDescr)
        .Field("_okayButton", &SelectLanguagePopup::_okayButton)
        .Field("_backButton", &SelectLanguagePopup::_backButton);
}

REGISTER_TEMPLATE_COMPONENT(SelectLanguagePopup);
