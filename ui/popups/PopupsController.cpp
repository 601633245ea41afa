/*
 * Creates popups from templates, keeps the list of those still open and tells the window host
 * whether the back key belongs to them. Initialize supplies the container, the sound and the hook
 * on window changes. The Show overloads end in the one taking a Type, which adds the popup to
 * open; BasePopup reports back through PopupClosed, which removes it. lastCloseFrame remembers the
 * frame of the latest close, so one key press does not act on both a popup and a window.
 */
#include "ui/popups/PopupsController.h"

#include <algorithm>
#include <array>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/reflect/TypeInfo.h"
#include "ui/popups/BasePopup.h"
#include "ui/popups/InfoPopup.h"
#include "ui/root/IUiSound.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace {

// Indexed by the enum's value, so the order has to match Type. A list shorter than TypeCount still
// compiles and leaves null entries, which ParseType would then compare against.
constexpr std::array<const char*, PopupsController::TypeCount> TypeNames = {
    "SettingsPopup",
    "InfoPopup",
    "BattleInfoPopup",
    "PromptOrBuyPopup",
    "PromptPopup",
    "TradeMissionPopup",
    "ResourceToGetPopup",
    "AgeAdvancementPopup",
    "AgeAdvancementSmallPopup",
    "CheatPopup",
    "PlayerProgressPopup",
    "MergeProgressPopup",
    "NewTechPopup",
    "BoostEnablePopup",
    "SelectLanguagePopup",
    "ClaimMonthPruchasePopup",
    "SpeedUpTradePopup",
    "SendEmailPopup",
    "MailSendProgressPopup",
    "BugReportResultPopup",
    "ProgressUploadPopup",
    "ProgressDownloadPopup",
    "ServerConnectResultPopup",
    "GiftsAddRezultPopup",
    "RegularChestSelectionPopup",
    "SilverChestSelectionPopup",
    "GoldChestSelectionPopup",
    "RewardPopup",
    "HeirloomRewardPopup",
    "LoadingImagePopup",
    "ForceGameUpdatePopup",
    "OfflineStatePopup",
};

}  // namespace

const char* PopupsController::TypeName(Type type) {
    const int index = static_cast<int>(type);
    // An out-of-range value gives an empty name, so GetPathFor returns just the folder prefix.
    return index >= 0 && index < TypeCount ? TypeNames[index] : "";
}

std::optional<PopupsController::Type> PopupsController::ParseType(std::string_view name) {
    for (int i = 0; i < TypeCount; ++i) {
        if (name == TypeNames[i]) return static_cast<Type>(i);
    }
    return std::nullopt;
}

bool PopupsController::IsFullScreenPopup(Type type) {
    return type == Type::SettingsPopup || type == Type::AgeAdvancementPopup;
}

std::string PopupsController::GetPathFor(Type type) { return std::string("GUI/Popups/") + TypeName(type); }

void PopupsController::Initialize(engine::di::Container& container) {
    this->container = &container;
    std::vector<IUiSound*> sounds = container.ResolveAll<IUiSound>();
    sound = sounds.empty() ? nullptr : sounds.front();
    if (ModificationPanelBehaviour* host = _modificationPanelBehaviour.Get()) {
        host->Initialize(container);
        host->SetPopups(this);
        // Zero means not hooked yet, so a repeated Initialize does not add a second listener.
        if (windowShowListener == 0) {
            windowShowListener = host->OnNewWindowShow.AddListener([this] { OnNewWindowShow(); });
        }
    }
}

BasePopup* PopupsController::Show(Type type, std::any additionallyData) {
    const std::string path = GetPathFor(type);
    std::shared_ptr<engine::Template> original = engine::Resources::Load<engine::Template>(path);
    if (!original) {
        engine::Debug::LogError("[Popups] no template at " + path + "; nothing is shown");
        return nullptr;
    }
    // When the chosen layer is not set, the popup goes under the controller's own object.
    engine::RectTransform* layer = IsFullScreenPopup(type) ? _fullScrPopupsContainer.Get() : _popupsContainer.Get();
    engine::GameObject* parent = layer ? &layer->GetGameObject() : &GetGameObject();
    // Before Initialize there is no container, and the popup is made without one.
    engine::GameObject* made = container ? engine::Instantiate(*original, parent, *container)
                                         : engine::Instantiate(*original, parent);
    BasePopup* popup = made ? made->GetComponent<BasePopup>() : nullptr;
    if (!popup) {
        engine::Debug::LogError("[Popups] the template at " + path + " holds no popup");
        if (made) engine::Destroy(made);
        return nullptr;
    }
    // The creation hook has run by now, so OnCreated cannot rely on controller or
    // additionallyData; Start and later steps can.
    popup->controller = this;
    popup->counted = true;
    open.emplace_back(popup);
    popup->additionallyData = std::move(additionallyData);
    engine::Debug::Log(std::string("[Popups] showing ") + TypeName(type));
    return popup;
}

BasePopup* PopupsController::Show(std::string_view name) {
    std::optional<Type> type = ParseType(name);
    if (!type) {
        engine::Debug::LogError("[Popups] no popup type named " + std::string(name));
        return nullptr;
    }
    return Show(*type);
}

Session::IBasePopup* PopupsController::Show(Session::PopupType type) {
    const int value = static_cast<int>(type);
    // Session::PopupType is converted by number, so its values have to line up with Type. A value
    // of -1 or 32 returns null.
    if (value < 0 || value >= TypeCount) return nullptr;
    return Show(static_cast<Type>(value));
}

int PopupsController::openCount() const {
    return static_cast<int>(std::count_if(open.begin(), open.end(), [](const auto& p) { return p.IsAlive(); }));
}

void PopupsController::PopupClosed(BasePopup& popup) {
    lastCloseFrame = engine::Time::FrameCount();
    open.erase(std::remove_if(open.begin(), open.end(),
                              [&](const auto& p) { return !p.IsAlive() || p.Get() == &popup; }),
               open.end());
}

void PopupsController::SetSomePopupOpened(bool opened) {
    // Only the change from open to closed stamps the frame; repeating false leaves the back key
    // free.
    if (externalOpened && !opened) lastCloseFrame = engine::Time::FrameCount();
    externalOpened = opened;
}

bool PopupsController::BackKeyTakenByPopups() const {
    // If Escape closes the last popup in frame 500, the count is already 0, yet the key stays
    // taken until frame 501. The answer is therefore the same whether the popup or the window host
    // updates first.
    return SomePopupOpened() || lastCloseFrame == engine::Time::FrameCount();
}

void PopupsController::ShowInfo(const std::string& title, const std::string& text) {
    Show(Type::InfoPopup, InfoPopup::Data{title, text});
}

void PopupsController::PlayDefaultSound() {
    if (sound) sound->PlayDefaultSound();
}

void PopupsController::CloseAllChildPopups(engine::RectTransform& layer) {
    engine::GameObject& holder = layer.GetGameObject();
    // Runs backwards, so a child that leaves the list does not shift those still to be visited.
    for (int i = holder.ChildCount() - 1; i >= 0; --i) {
        engine::GameObject* child = holder.GetChild(i);
        // A popup closed earlier in this frame is still a child until the frame ends.
        if (!child || child->IsDestroyPending()) continue;
        if (BasePopup* popup = child->GetComponent<BasePopup>()) {
            popup->silentClose = true;
            popup->Close();
            // Matters for a popup that refused to close: it stays, and its later close should
            // sound again.
            popup->silentClose = false;
        } else {
            engine::Destroy(child);
        }
    }
}

void PopupsController::OnNewWindowShow() {
    // Newest first across both layers, each through its own Close, so what a
    // popup releases on closing is released.
    std::vector<engine::Handle<BasePopup>> snapshot = open;
    // Walks a copy, because each Close that goes through erases its entry from open. The handles
    // also show when a popup has gone in the meantime.
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if (BasePopup* popup = it->Get()) {
            popup->silentClose = true;
            popup->Close();
            popup->silentClose = false;
        }
    }
    // Picks up what open does not hold: popups placed under the layers some other way, and
    // children that are not popups.
    if (engine::RectTransform* layer = _fullScrPopupsContainer.Get()) CloseAllChildPopups(*layer);
    if (engine::RectTransform* layer = _popupsContainer.Get()) CloseAllChildPopups(*layer);
}

void PopupsController::OnDestroy() {
    if (ModificationPanelBehaviour* host = _modificationPanelBehaviour.Get()) {
        // The listener captures this, so it must not stay with a host that outlives the
        // controller.
        if (windowShowListener != 0) host->OnNewWindowShow.RemoveListener(windowShowListener);
        host->SetPopups(nullptr);
    }
    windowShowListener = 0;
    TesselSingleton<PopupsController>::OnDestroy();
}

void PopupsController::Describe(engine::reflect::TypeBuilder<PopupsController>& type) {
    type.Field("_modificationPanelBehaviour", &PopupsController::_modificationPanelBehaviour)
        .Field("_fullScrPopupsContainer", &PopupsController::_fullScrPopupsContainer)
        .Field("_popupsContainer", &PopupsController::_popupsContainer);
}

REGISTER_TEMPLATE_COMPONENT(PopupsController);
