#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "framework/session/IPopupsController.h"
#include "framework/singletons/TesselSingleton.h"
#include "ui/popups/BasePopup.h"
#include "ui/windows/IWindowPopups.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
namespace engine::di {
class Container;
}
class IUiSound;

// Opens every popup by its type from the template "GUI/Popups/" + the type's
// name, made through the container under one of the screen's two popup layers.
// Counts the popups it opened: the back key and the window host read that count.
class PopupsController final : public TesselSingleton<PopupsController>,
                               public Session::IPopupsController,
                               public IWindowPopups {
public:
    enum class Type {
        SettingsPopup = 0,
        InfoPopup = 1,
        BattleInfoPopup = 2,
        PromptOrBuyPopup = 3,
        PromptPopup = 4,
        TradeMissionPopup = 5,
        ResourceToGetPopup = 6,
        AgeAdvancementPopup = 7,
        AgeAdvancementSmallPopup = 8,
        CheatPopup = 9,
        PlayerProgressPopup = 10,
        MergeProgressPopup = 11,
        NewTechPopup = 12,
        BoostEnablePopup = 13,
        SelectLanguagePopup = 14,
        ClaimMonthPruchasePopup = 15,
        SpeedUpTradePopup = 16,
        SendEmailPopup = 17,
        MailSendProgressPopup = 18,
        BugReportResultPopup = 19,
        ProgressUploadPopup = 20,
        ProgressDownloadPopup = 21,
        ServerConnectResultPopup = 22,
        GiftsAddRezultPopup = 23,
        RegularChestSelectionPopup = 24,
        SilverChestSelectionPopup = 25,
        GoldChestSelectionPopup = 26,
        RewardPopup = 27,
        HeirloomRewardPopup = 28,
        LoadingImagePopup = 29,
        ForceGameUpdatePopup = 30,
        OfflineStatePopup = 31,
    };
    static constexpr int TypeCount = 32;
    static constexpr const char* PATH_FORMAT = "GUI/Popups/{0}";

    // Set in the scene.
    engine::Handle<ModificationPanelBehaviour> _modificationPanelBehaviour;
    engine::Handle<engine::RectTransform> _fullScrPopupsContainer;
    engine::Handle<engine::RectTransform> _popupsContainer;

    static const char* TypeName(Type type);
    static std::optional<Type> ParseType(std::string_view name);
    static bool IsFullScreenPopup(Type type);
    static std::string GetPathFor(Type type);

    // Keeps the container for popups and windows, hands both to the window
    // host and hooks its window change. Called once by App.
    void Initialize(engine::di::Container& container) override;
    bool Initialized() const { return container != nullptr; }

    // The new popup, its creation hook run and the data stored; null (logged)
    // when the type has no template.
    BasePopup* Show(Type type, std::any additionallyData = {});
    BasePopup* Show(std::string_view name);
    Session::IBasePopup* Show(Session::PopupType type) override;

    // A popup opened through Show and not closed yet, or the casino's own mark.
    bool SomePopupOpened() const { return openCount() > 0 || externalOpened; }
    // The casino marks its games as popups for the back key; a game that closes
    // on the back key keeps that key from the window host in the same frame.
    void SetSomePopupOpened(bool opened);
    int OpenPopupCount() const { return openCount(); }

    // Closes, through Close and newest first, every popup under the container;
    // other children are destroyed. A popup that refuses closing stays.
    void CloseAllChildPopups(engine::RectTransform& container);

    ModificationPanelBehaviour* GetModificationPanelBehaviour() const { return _modificationPanelBehaviour.Get(); }

    // IWindowPopups
    bool BackKeyTakenByPopups() const override;
    void ShowInfo(const std::string& title, const std::string& text) override;
    void PlayDefaultSound() override;

    static void Describe(engine::reflect::TypeBuilder<PopupsController>& type);

protected:
    void OnDestroy() override;

private:
    friend class BasePopup;
    // From BasePopup, once per popup that Show counted.
    void PopupClosed(BasePopup& popup);
    void OnNewWindowShow();
    int openCount() const;

    engine::di::Container* container = nullptr;
    IUiSound* sound = nullptr;
    uint64_t windowShowListener = 0;
    bool externalOpened = false;
    int64_t lastCloseFrame = -1;
    // Every popup Show made that has not closed, in opening order.
    std::vector<engine::Handle<BasePopup>> open;
};
