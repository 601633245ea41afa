/*
 * Gives the main windows their shared behaviour: each activation sets the screen background, and
 * the info button opens a localized popup. Subclasses steer this through the virtual
 * _backgroundType and GetTextId, while the base does the work. Popups are reached through the
 * panel above the window in the hierarchy, so a window holds no pointer to them. Tabbed windows
 * add a list of tabs with one active, and the small item and label components fill in whichever
 * images and texts are bound.
 */
#include "ui/windows/ModificationWindowBehaviour.h"

#include "economy/modifications/Modification.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/GameObject.h"
#include "engine/di/SignalBus.h"
#include "engine/reflect/TypeInfo.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "ui/windows/IWindowPopups.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace {

// Looks the panel up on each call, so popups set on it later are still found. Returns null when
// the window has no such panel above it or the panel has no popups, and callers must check.
IWindowPopups* PopupsOf(const engine::Component& window) {
    auto* host = window.GetGameObject().GetComponentInParent<ModificationPanelBehaviour>(true);
    return host ? host->Popups() : nullptr;
}

}  // namespace

void ModificationWindowBehaviour::Awake() {
    if (engine::Button* info = _infoButton.Get()) info->OnClick.AddListener([this] { OnOpenPopupInfoBtnClick(); });
}

void ModificationWindowBehaviour::OnEnable() {
    // Runs on each activation, so coming back to a window restores its own background.
    if (MainBackgroundController* background = MainBackgroundController::Current()) {
        background->SetBackgroundImageType(_backgroundType());
    }
}

void ModificationWindowBehaviour::OnOpenPopupInfoBtnClick() {
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    const std::string id = GetTextId();
    // One id yields two keys: "help_info" takes its title from "help_info_title" and its body from
    // "help_info".
    OpenInfoPopup(texts.Localize(id + "_title"), texts.Localize(id));
    if (IWindowPopups* popups = PopupsOf(*this)) popups->PlayDefaultSound();
}

void ModificationWindowBehaviour::OpenInfoPopup(const std::string& title, const std::string& text) {
    if (IWindowPopups* popups = PopupsOf(*this)) popups->ShowInfo(title, text);
}

void ModificationWindowBehaviour::Describe(engine::reflect::TypeBuilder<ModificationWindowBehaviour>& type) {
    type.Field("_infoButton", &ModificationWindowBehaviour::_infoButton);
}

void PlainWindow::Describe(engine::reflect::TypeBuilder<PlainWindow>& type) {
    // Base brings in the inherited description, so _infoButton can be bound in this window's
    // template too.
    type.Base<ModificationWindowBehaviour>()
        .Field("_textId", &PlainWindow::_textId)
        .Field("_legacyBackground", &PlainWindow::_legacyBackground);
}

void HelpWindow::Describe(engine::reflect::TypeBuilder<HelpWindow>& type) { type.Base<ModificationWindowBehaviour>(); }

void ModificationWindowTab::SetSelectionState(bool select) {
    // The two images are switched in opposition, so with both bound exactly one is enabled.
    if (engine::Image* image = _unselectedImage.Get()) image->SetEnabled(!select);
    if (engine::Image* image = _selectedImage.Get()) image->SetEnabled(select);
}

void ModificationWindowTab::Describe(engine::reflect::TypeBuilder<ModificationWindowTab>& type) {
    type.Field("_unselectedImage", &ModificationWindowTab::_unselectedImage)
        .Field("_selectedImage", &ModificationWindowTab::_selectedImage);
}

void TabbedWindowBase::OnEnable() {
    ModificationWindowBehaviour::OnEnable();
    // The setup below runs on the first activation; later ones keep the tab the user left
    // selected.
    if (firstEnabled) return;
    firstEnabled = true;
    // Tabs already added in code win over the holder's children.
    if (_tabs.empty()) {
        if (engine::GameObject* holder = _tabsHolder.Get()) {
            for (int i = 0; i < holder->ChildCount(); ++i) {
                // A child without the tab component still takes a slot, which keeps the tab id
                // equal to the child position. With three children and no tab on the second, ids 0
                // and 2 work and SelectTab(1) returns early.
                _tabs.emplace_back(holder->GetChild(i)->GetComponent<ModificationWindowTab>());
            }
        }
    }
    SelectTab(0);
}

void TabbedWindowBase::SelectTab(int id) {
    if (id < 0 || id >= static_cast<int>(_tabs.size()) || !_tabs[id]) return;
    // The old tab is cleared before the new one is set; in the reverse order, selecting the active
    // tab again would leave it looking unselected.
    if (ModificationWindowTab* active = _activeTab.Get()) active->SetSelectionState(false);
    _tabs[id]->SetSelectionState(true);
    _activeTab = _tabs[id];
    // Called last, so an override already sees the new tab through ActiveTab. It also fires when
    // the same tab is selected again.
    OnTabSelected(id);
}

void TabbedWindowBase::Describe(engine::reflect::TypeBuilder<TabbedWindowBase>& type) {
    type.Base<ModificationWindowBehaviour>().Field("_tabsHolder", &TabbedWindowBase::_tabsHolder);
}

void ModificationWindowTabItem::SetDescription(const std::string& text) {
    if (engine::Text* label = _desc.Get()) label->SetText(text);
}

void ModificationWindowTabItem::SetModification(const Modification* row) {
    // The row is kept as a plain pointer and not owned, so it must outlive its use here. Null
    // clears the pointer and leaves the current icon in place.
    modification = row;
    if (!row) return;
    if (engine::Image* image = _image.Get()) {
        image->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(row->IconId, true, false, row->ModificationType));
    }
}

void ModificationWindowTabItem::Describe(engine::reflect::TypeBuilder<ModificationWindowTabItem>& type) {
    type.Field("_desc", &ModificationWindowTabItem::_desc).Field("_image", &ModificationWindowTabItem::_image);
}

void TabInfoLabel::Set(const std::shared_ptr<engine::Sprite>& iconSprite, const std::string& titleText) {
    if (engine::Image* image = icon.Get()) image->SetSprite(iconSprite);
    if (engine::Text* label = title.Get()) label->SetText(titleText);
}

void TabInfoLabel::Describe(engine::reflect::TypeBuilder<TabInfoLabel>& type) {
    type.Field("icon", &TabInfoLabel::icon).Field("title", &TabInfoLabel::title);
}

REGISTER_TEMPLATE_COMPONENT(ModificationWindowBehaviour);
REGISTER_TEMPLATE_COMPONENT(PlainWindow);
REGISTER_TEMPLATE_COMPONENT(HelpWindow);
REGISTER_TEMPLATE_COMPONENT(ModificationWindowTab);
REGISTER_TEMPLATE_COMPONENT(TabbedWindowBase);
REGISTER_TEMPLATE_COMPONENT(ModificationWindowTabItem);
REGISTER_TEMPLATE_COMPONENT(TabInfoLabel);
