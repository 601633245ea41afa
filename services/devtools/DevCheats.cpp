/*
 * Gives developers shortcuts for changing the inventory and exporting the player's progress,
 * compiled only where BRAMBLEHOLT_DEV_TOOLS is defined. The static Cheats functions do the work on
 * the game's shared inventory, resource and player data objects. CheatPopup reaches them through
 * buttons found by name, CheatsUI through buttons held in its fields, and releasing F12 opens the
 * popup. Exports go to a replaceable clipboard as tagged lines, so several of them can share one
 * text. The remaining components are small on-screen logs, buttons and an options object that
 * notifies its listeners.
 */
#ifdef BRAMBLEHOLT_DEV_TOOLS

#include "services/devtools/DevCheats.h"

#include <memory>
#include <sstream>

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryItem.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/di/SignalBus.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Input.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/services/Cheats.h"
#include "framework/signals/EventController.h"
#include "framework/signals/GameSignals.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "ui/popups/PopupsController.h"

namespace DevTools {

namespace {

// The game's clipboard: it keeps nothing.
class EmptyClipboard final : public IClipboard {
public:
    std::string Read() override { return {}; }
    void Write(const std::string&) override {}
};

// Not owned. Whoever sets it has to keep the object alive, or set null again, for as long as the
// cheats can run.
IClipboard* clipboard = nullptr;
bool visualLogger = false;

InventoryBridge& Inventory() { return InventoryBridge::Instance(); }

// Splits so that Join restores the exact text: "a\n" becomes "a" and "", which joins back to
// "a\n". Empty text gives one empty line, not none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    if (text.empty() || text.back() == '\n') lines.push_back("");
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

std::shared_ptr<Resource> ResourceOf(const std::string& id) { return ResourcesKeeper::Instance().GetById(id); }

}  // namespace

void Cheats::SetClipboard(IClipboard* target) { clipboard = target; }

// Falls back to the empty clipboard while none is set, so callers need no null check: reads then
// give empty text and writes are lost.
IClipboard& Cheats::Clipboard() {
    static EmptyClipboard empty;
    return clipboard ? *clipboard : empty;
}

void Cheats::AddMaxResources() {
    for (const auto& item : Inventory()) {
        if (!item) continue;
        const auto resource = ResourceOf(item->Id);
        // Only raw resources are filled up. Rows with a maximum of -1 are passed over, so their
        // count stays as it was.
        if (!resource || !resource->IsRaw || item->MaxCount.Value() == -1) continue;
        // Straight into the row: no inventory event.
        item->Count.Set(item->GetMaxCount());
    }
}

void Cheats::UnlockTabs() {
    for (const std::string& tab : TabIds) Inventory().AddToInventory(tab, 1, nullptr);
    // Posted once after the loop, so listeners find all the tabs already added.
    EventController::Instance().PostEvent("TabsUpdated");
}

void Cheats::AddCraftItems() {
    // The ids are collected first and added afterwards, because adding to the inventory while
    // walking it could disturb the loop.
    std::vector<std::string> crafted;
    for (const auto& item : Inventory()) {
        if (!item) continue;
        const auto resource = ResourceOf(item->Id);
        if (resource && resource->Tag == "Crafted") crafted.push_back(item->Id);
    }
    for (const std::string& id : crafted) Inventory().AddToInventory(id, 1000, nullptr);
}

// The leading :: picks the global Cheats class. Without it the name would mean this class, and the
// function would call itself without end.
void Cheats::ToogleFreePurchases() { ::Cheats::ToogleFreePurchases(); }

void Cheats::AddDiamonds() { Inventory().AddToInventory("diamond", 1000, nullptr); }

void Cheats::AddSomeShips() {
    Inventory().AddToInventory("!sailor", 10, nullptr);
    Inventory().AddToInventory("!galley", 2, nullptr);
    // The maximum first, or the supplies would be clamped away.
    Inventory().DefaultAddMaxCount("supplies", 1000, false);
    Inventory().AddToInventory("supplies", 10, nullptr);
}

void Cheats::VisualLogger() {
    visualLogger = !visualLogger;
    engine::Debug::Log(std::string("[Cheats] on-screen log ") + (visualLogger ? "shown" : "hidden"));
}

bool Cheats::VisualLoggerShown() { return visualLogger; }

// Exports the text last stored in the preferences; GetMemoryUserProgress exports the current state
// instead. Both write under the same tag, so the later export replaces the earlier one.
void Cheats::GetArchiveUserProgress() {
    const std::string text = engine::PlayerPrefs::GetString(PlayerDataHandler::PlayerProgressKey, "");
    ChangeClipboard("{progress}", text.empty() ? "PLAYER PROGRESS Not Found!" : text);
}

// Reads no stored data: the fixed notice is what goes under the tag.
void Cheats::GetArchiveUserInventory() {
    ChangeClipboard("{inventory}", "PLAYER INVENTORY PROGRESS Not Found! (DEPRECATED)");
}

void Cheats::GetMemoryUserProgress() {
    std::string text;
    PlayerDataHandler::DataForSave data = PlayerDataHandler::Instance().PrepareDataForSave();
    // A failed conversion may leave part of the text behind, so it is cleared and the not-found
    // message is exported in its place.
    if (!PlayerDataHandler::SaveDataToJsonForSave(data, false, text)) text.clear();
    ChangeClipboard("{progress}", text.empty() ? "PLAYER PROGRESS Not Found!" : text);
}

void Cheats::GetMemoryUserInventory() {
    const std::string text = Inventory().SaveDataToJson();
    ChangeClipboard("{inventory}", text.empty() ? "PLAYER INVENTORY PROGRESS Not Found!" : text);
}

// Removes each line that contains the marker and then, if asked, appends a single one, so repeated
// calls do not pile up markers. With add set, "a\n{needload}\nb" becomes "a\nb\n{needload}".
void Cheats::NeedLoad(bool add) {
    std::vector<std::string> kept;
    for (const std::string& line : Lines(Clipboard().Read()))
        if (line.find("{needload}") == std::string::npos) kept.push_back(line);
    if (add) kept.push_back("{needload}");
    Clipboard().Write(Join(kept));
}

void Cheats::ClearClipboard() { Clipboard().Write(""); }

// Replaces the first line that contains the tag, drops further ones and appends a new line if
// there was none. Setting {progress} to 3 in "x\n{progress}1\n{progress}2" leaves
// "x\n{progress}3". The value should be a single line, since only the line with the tag is found
// again next time. An empty clipboard counts as one empty line, so the result then starts with a
// line break.
void Cheats::ChangeClipboard(const std::string& tag, const std::string& value) {
    std::vector<std::string> lines;
    bool found = false;
    for (const std::string& line : Lines(Clipboard().Read())) {
        if (line.find(tag) == std::string::npos) {
            lines.push_back(line);
        } else if (!found) {
            lines.push_back(tag + value);
            found = true;
        }
    }
    if (!found) lines.push_back(tag + value);
    Clipboard().Write(Join(lines));
}

// The two exports use different tags, so the second leaves the first in the clipboard.
void CheatPopup::GetArchiveUserProgressClick() {
    Cheats::GetArchiveUserProgress();
    Cheats::GetArchiveUserInventory();
}

void CheatPopup::GetMemoryProgressClick() {
    Cheats::GetMemoryUserProgress();
    Cheats::GetMemoryUserInventory();
}

void CheatPopup::OpenMAxSDkDebuggerClick() {
    engine::Debug::Log("[Cheats] the mediation debugger is not available on this desktop");
}

void CheatPopup::UnlockAchievement() { EventController::Instance().PostEvent("AgeUnlock"); }

// The names are those of the child objects under Content/Buttons, so a button renamed in the
// template must be renamed here too, or it stays unbound.
const std::vector<std::pair<std::string, void (CheatPopup::*)()>>& CheatPopup::ButtonHandlers() {
    static const std::vector<std::pair<std::string, void (CheatPopup::*)()>> handlers = {
        {"AddResources", &CheatPopup::OnAddResClick},
        {"UnlockTabs", &CheatPopup::OnUnlockTabsClick},
        {"AddCraft", &CheatPopup::AddCraftClick},
        {"FreePurchases", &CheatPopup::FreePurchasesClick},
        {"Diamonds", &CheatPopup::DiamondsPurchasesClick},
        {"VisualLogger", &CheatPopup::VisualLoggerClick},
        {"ArchiveProgress", &CheatPopup::GetArchiveUserProgressClick},
        {"MemoryProgress", &CheatPopup::GetMemoryProgressClick},
        {"AddNeedLoad", &CheatPopup::AddNeedLoadFromClipboardClick},
        {"RemoveNeedLoad", &CheatPopup::RemoveNeedLoadFromClipboardClick},
        {"ClearClipboard", &CheatPopup::ClearClipboardClick},
        {"AdsDebugger", &CheatPopup::OpenMAxSDkDebuggerClick},
        {"Achievement", &CheatPopup::UnlockAchievement},
    };
    return handlers;
}

void CheatPopup::OnCreated() {
    InfoPopup::OnCreated();
    for (const auto& [name, handler] : ButtonHandlers()) {
        engine::GameObject* found = GetGameObject().FindChild("Content/Buttons/" + name);
        // A missing object or one without a Button is skipped, so a template may leave buttons
        // out. The handler is copied into a capture of its own because a structured binding cannot
        // be captured directly before C++20.
        if (auto* button = found ? found->GetComponent<engine::Button>() : nullptr)
            button->OnClick.AddListener([this, handler = handler] { (this->*handler)(); });
    }
}

void CheatPopup::Describe(engine::reflect::TypeBuilder<CheatPopup>& type) { type.Base<InfoPopup>(); }

void CheatsUI::Awake() {
    // The actions are static functions, so the listeners hold no pointer to this component. A
    // button that is not set is skipped.
    auto bind = [](engine::Handle<engine::Button>& button, void (*action)()) {
        if (engine::Button* b = button.Get()) b->OnClick.AddListener([action] { action(); });
    };
    bind(addMaxResourcesButton, &Cheats::AddMaxResources);
    bind(addCraftItemsButton, &Cheats::AddCraftItems);
    bind(addToogleFreePurchasesButton, &Cheats::ToogleFreePurchases);
    bind(addUnlockTabsButton, &Cheats::UnlockTabs);
    bind(addAddSomeShipsButton, &Cheats::AddSomeShips);
    bind(addAddDiamondsButton, &Cheats::AddDiamonds);
    bind(addVisualLogger, &Cheats::VisualLogger);
    bind(addTabs, &Cheats::UnlockTabs);
}

void CheatsUI::Describe(engine::reflect::TypeBuilder<CheatsUI>& type) {
    type.Field("addMaxResourcesButton", &CheatsUI::addMaxResourcesButton)
        .Field("addCraftItemsButton", &CheatsUI::addCraftItemsButton)
        .Field("addToogleFreePurchasesButton", &CheatsUI::addToogleFreePurchasesButton)
        .Field("addUnlockTabsButton", &CheatsUI::addUnlockTabsButton)
        .Field("addAddSomeShipsButton", &CheatsUI::addAddSomeShipsButton)
        .Field("addAddDiamondsButton", &CheatsUI::addAddDiamondsButton)
        .Field("addVisualLogger", &CheatsUI::addVisualLogger)
        .Field("addTabs", &CheatsUI::addTabs);
}

DebugConsoleOptions& DebugConsoleOptions::Current() {
    static DebugConsoleOptions current;
    return current;
}

// Runs over a copy, so a handler may add or remove handlers while the event is raised; such
// changes count from the next raise.
void DebugConsoleOptions::Raise(const Event& event) {
    const Event copy = event;
    for (const auto& handler : copy)
        if (handler) handler();
}

// Uses a copy for the same reason as Raise.
void DebugConsoleOptions::OnPropertyChanged(const std::string& propertyName) {
    const auto copy = PropertyChanged;
    for (const auto& handler : copy)
        if (handler) handler(*this, propertyName);
}

void AddItemButton::Add() { Inventory().AddToInventory(ItemId, static_cast<float>(Count), nullptr); }

void AddItemButton::Describe(engine::reflect::TypeBuilder<AddItemButton>& type) {
    type.Field("ItemId", &AddItemButton::ItemId).Field("Count", &AddItemButton::Count);
}

void TestButtonScript::OnButtonClicked() { GetGameObject().SetActive(false); }

void DebugUI::Log(const std::string& message) {
    if (engine::Text* text = logText.Get()) text->SetText(text->GetText() + "\n" + message);
}

void DebugUI::OnDestroy() {
    // Cleared only if it still points here, so destroying an older object does not wipe out a
    // newer one.
    if (instance == this) instance = nullptr;
}

void DebugUI::Describe(engine::reflect::TypeBuilder<DebugUI>& type) { type.Field("logText", &DebugUI::logText); }

// The last one to awake becomes the instance, and its object is kept across scene changes.
void UIDebug::Awake() {
    Instance = this;
    engine::SceneManager::DontDestroyOnLoad(GetGameObject());
}

void UIDebug::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The label's own text is the log: each message is added after a line break and nothing here trims
// it. Without a label the message is dropped.
void UIDebug::Log(const std::string& message) {
    if (engine::Text* text = logText.Get()) text->SetText(text->GetText() + "\n" + message);
}

void UIDebug::Describe(engine::reflect::TypeBuilder<UIDebug>& type) { type.Field("logText", &UIDebug::logText); }

void ResetAchievementsButtonCommand::Activate() {
    // Without a signal bus the button does nothing.
    if (signalBus) signalBus->Fire(GameSignals::ResetAchievementsProgress{});
}

REGISTER_TEMPLATE_COMPONENT(CheatPopup);
REGISTER_TEMPLATE_COMPONENT(CheatsUI);
REGISTER_TEMPLATE_COMPONENT(AddItemButton);
REGISTER_TEMPLATE_COMPONENT(DebugUI);
REGISTER_TEMPLATE_COMPONENT(UIDebug);

void CheatPopupKey::Update() {
    // Reacts to the release of the key, so holding it down does not repeat. While a popup is open
    // the key is ignored, which also means that a second press neither stacks nor closes the cheat
    // popup.
    if (!engine::Input::GetKeyUp(engine::KeyCode::F12)) return;
    PopupsController* popups = PopupsController::Instance();
    if (!popups || popups->SomePopupOpened()) return;
    popups->Show("CheatPopup");
}

}  // namespace DevTools

#endif
