#pragma once

#ifdef BRAMBLEHOLT_DEV_TOOLS

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/popups/InfoPopup.h"
#include "ui/widgets/AbstractButtonCommand.h"

namespace engine::di {
class SignalBus;
}

namespace DevTools {

// The text clipboard the dump operations use. The game's own reads as the
// empty text and ignores writes.
class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual std::string Read() = 0;
    virtual void Write(const std::string& text) = 0;
};

// The developers' operations on the running game. Only built with the developer tools.
class Cheats {
public:
    static inline const std::vector<std::string> TabIds = {
        "!Buildings_tab", "!Facilities_tab", "!Jobs_tab", "!Technologies_tab", "!Crafting_tab",
        "!Military_tab",  "!Casino_tab",     "!Market_tab", "!Leaders_tab",     "!Dock_tab",
        "!Legacy_tab",    "!Store_tab",      "!Heirloom_tab"};

    static void AddMaxResources();
    static void UnlockTabs();
    static void AddCraftItems();
    static void ToogleFreePurchases();
    static void AddDiamonds();
    static void AddSomeShips();
    static void VisualLogger();
    static bool VisualLoggerShown();
    static void GetArchiveUserProgress();
    static void GetArchiveUserInventory();
    static void GetMemoryUserProgress();
    static void GetMemoryUserInventory();
    static void AddNeedLoad() { NeedLoad(true); }
    static void RemoveNeedLoad() { NeedLoad(false); }
    static void NeedLoad(bool add);
    static void ClearClipboard();
    static void ChangeClipboard(const std::string& tag, const std::string& value);

    // Null: the game's clipboard, which keeps nothing.
    static void SetClipboard(IClipboard* clipboard);
    static IClipboard& Clipboard();
};

// The cheat popup's buttons (bound in its template).
class CheatPopup : public InfoPopup {
public:
    void OnAddResClick() { Cheats::AddMaxResources(); }
    void OnUnlockTabsClick() { Cheats::UnlockTabs(); }
    void AddCraftClick() { Cheats::AddCraftItems(); }
    void FreePurchasesClick() { Cheats::ToogleFreePurchases(); }
    void DiamondsPurchasesClick() { Cheats::AddDiamonds(); }
    void VisualLoggerClick() { Cheats::VisualLogger(); }
    void GetArchiveUserProgressClick();
    void GetMemoryProgressClick();
    void AddNeedLoadFromClipboardClick() { Cheats::NeedLoad(true); }
    void RemoveNeedLoadFromClipboardClick() { Cheats::NeedLoad(false); }
    void ClearClipboardClick() { Cheats::ClearClipboard(); }
    void OpenMAxSDkDebuggerClick();
    void TestPurchase() {}
    // An age check; when the age changed, the achievement check follows.
    void UnlockAchievement();

    // The template's buttons under "Content/Buttons", by name.
    static const std::vector<std::pair<std::string, void (CheatPopup::*)()>>& ButtonHandlers();

    static void Describe(engine::reflect::TypeBuilder<CheatPopup>& type);

protected:
    void OnCreated() override;
};

// A cheat panel whose buttons are wired when it is created.
class CheatsUI : public engine::Component {
public:
    engine::Handle<engine::Button> addMaxResourcesButton;
    engine::Handle<engine::Button> addCraftItemsButton;
    engine::Handle<engine::Button> addToogleFreePurchasesButton;
    engine::Handle<engine::Button> addUnlockTabsButton;
    engine::Handle<engine::Button> addAddSomeShipsButton;
    engine::Handle<engine::Button> addAddDiamondsButton;
    engine::Handle<engine::Button> addVisualLogger;
    engine::Handle<engine::Button> addTabs;

    static void Describe(engine::reflect::TypeBuilder<CheatsUI>& type);

protected:
    void Awake() override;
};

// Opens the cheat popup on F12 while no popup is open: the settings' cheat
// button stays hidden, and scripted runs reach the late game through it.
class CheatPopupKey : public engine::Component {
protected:
    void Update() override;
};

// The options panel of the debug console: each action raises its event when someone listens.
class DebugConsoleOptions {
public:
    using Event = std::vector<std::function<void()>>;
    static DebugConsoleOptions& Current();

    static inline Event ToogleFreePurchasesEvent;
    static inline Event AddCraftItemsEvent;
    static inline Event AddDiamondsEvent;
    static inline Event AddMaxResourcesEvent;
    static inline Event UnlockTabsEvent;
    static inline Event GetMemoryUserProgressEvent;
    static inline Event GetArchiveUserProgressEvent;
    std::vector<std::function<void(const DebugConsoleOptions&, const std::string&)>> PropertyChanged;

    void ToogleFreePurchases() { Raise(ToogleFreePurchasesEvent); }
    void AddCraftItems() { Raise(AddCraftItemsEvent); }
    void AddDiamonds() { Raise(AddDiamondsEvent); }
    void AddMaxResources() { Raise(AddMaxResourcesEvent); }
    void UnlockTabs() { Raise(UnlockTabsEvent); }
    void GetMemoryUserProgress() { Raise(GetMemoryUserProgressEvent); }
    void GetArchiveUserProgress() { Raise(GetArchiveUserProgressEvent); }
    void OnPropertyChanged(const std::string& propertyName);

private:
    static void Raise(const Event& event);
};

class AddItemButton : public engine::Component {
public:
    std::string ItemId;
    int Count = 0;
    void Add();
    static void Describe(engine::reflect::TypeBuilder<AddItemButton>& type);
};

class TestButtonScript : public engine::Component {
public:
    void OnButtonClicked();
};

// On-screen log texts.
class DebugUI : public engine::Component {
public:
    static inline DebugUI* instance = nullptr;
    engine::Handle<engine::Text> logText;
    void Log(const std::string& message);
    static void Describe(engine::reflect::TypeBuilder<DebugUI>& type);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override;
};

class UIDebug : public engine::Component {
public:
    static inline UIDebug* Instance = nullptr;
    engine::Handle<engine::Text> logText;
    void Log(const std::string& message);
    static void Describe(engine::reflect::TypeBuilder<UIDebug>& type);

protected:
    void Awake() override;
    void OnDestroy() override;
};

class ResetAchievementsButtonCommand : public AbstractButtonCommand {
public:
    void Construct(engine::di::SignalBus& signalBus) { this->signalBus = &signalBus; }
    void Activate() override;

private:
    engine::di::SignalBus* signalBus = nullptr;
};

}  // namespace DevTools

#endif
