#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/root/MainBackgroundController.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
namespace engine::di {
class SignalBus;
}
class Modification;

// The base of every main window: sets the screen background when shown and
// opens the window's info popup from its info button.
class ModificationWindowBehaviour : public engine::Component {
public:
    engine::di::SignalBus* SignalBus = nullptr;
    // Bound in the template; optional.
    engine::Handle<engine::Button> _infoButton;

    void Construct(engine::di::SignalBus& signalBus) { SignalBus = &signalBus; }

    virtual MainBackgroundController::Type _backgroundType() const { return MainBackgroundController::Type::Base; }
    virtual void OnOpenPopupInfoBtnClick();
    virtual std::string GetTextId() const { return "empty_popup"; }
    // A text popup with the info title and text.
    void OpenInfoPopup(const std::string& title, const std::string& text);

    static void Describe(engine::reflect::TypeBuilder<ModificationWindowBehaviour>& type);

protected:
    void Awake() override;
    // The enable step: overrides run the base first.
    void OnEnable() override;
};

// A main window whose own screen comes later: its frame, title and info text.
// The template names the info text and the background.
class PlainWindow : public ModificationWindowBehaviour {
public:
    std::string _textId = "empty_popup";
    bool _legacyBackground = false;

    MainBackgroundController::Type _backgroundType() const override {
        return _legacyBackground ? MainBackgroundController::Type::Legacy : MainBackgroundController::Type::Base;
    }
    std::string GetTextId() const override { return _textId; }

    static void Describe(engine::reflect::TypeBuilder<PlainWindow>& type);
};

// A window with nothing but its info text.
class HelpWindow : public ModificationWindowBehaviour {
public:
    static constexpr const char* ClassName = "HelpWindow";
    std::string GetTextId() const override { return "help_info"; }
    static void Describe(engine::reflect::TypeBuilder<HelpWindow>& type);
};

// One inner tab of a tabbed window.
class ModificationWindowTab : public engine::Component {
public:
    engine::Handle<engine::Image> _unselectedImage;
    engine::Handle<engine::Image> _selectedImage;

    void SetSelectionState(bool select);

    static void Describe(engine::reflect::TypeBuilder<ModificationWindowTab>& type);
};

// A window with inner tabs; tab 0 is selected when it is first shown.
class TabbedWindowBase : public ModificationWindowBehaviour {
public:
    // Index = tab id; taken from the children of _tabsHolder when not set in code.
    std::vector<engine::Handle<ModificationWindowTab>> _tabs;
    engine::Handle<engine::GameObject> _tabsHolder;

    std::string GetTextId() const override { return "tabbed_info"; }
    virtual void SelectTab(int id);
    virtual void OnTabSelected(int /*id*/) {}
    ModificationWindowTab* ActiveTab() const { return _activeTab.Get(); }

    static void Describe(engine::reflect::TypeBuilder<TabbedWindowBase>& type);

protected:
    void OnEnable() override;

private:
    engine::Handle<ModificationWindowTab> _activeTab;
    bool firstEnabled = false;
};

// One item of an inner tab: a description and the icon of the row it shows.
class ModificationWindowTabItem : public engine::Component {
public:
    engine::Handle<engine::Text> _desc;
    engine::Handle<engine::Image> _image;

    const Modification* GetModification() const { return modification; }
    void SetDescription(const std::string& text);
    void SetModification(const Modification* row);

    static void Describe(engine::reflect::TypeBuilder<ModificationWindowTabItem>& type);

private:
    const Modification* modification = nullptr;
};

// The header label of a window section: an icon and a title.
class TabInfoLabel : public engine::Component {
public:
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> title;

    void Set(const std::shared_ptr<engine::Sprite>& iconSprite, const std::string& titleText);

    static void Describe(engine::reflect::TypeBuilder<TabInfoLabel>& type);
};
