#pragma once

#include <string>

namespace engine::di {
class Container;
}

namespace Session {

struct MonthPackState;

// The popup types by value.
enum class PopupType {
    InfoPopup = 1,
    BattleInfoPopup = 2,
    PromptOrBuyPopup = 3,
    PromptPopup = 4,
    TradeMissionPopup = 5,
    PlayerProgressPopup = 10,
    MergeProgressPopup = 11,
    ClaimMonthPruchasePopup = 15,
    SpeedUpTradePopup = 16,
    ProgressUploadPopup = 20,
    ProgressDownloadPopup = 21,
    ServerConnectResultPopup = 22,
    RewardPopup = 27,
    HeirloomRewardPopup = 28,
    ForceGameUpdatePopup = 30,
    OfflineStatePopup = 31,
};

class IBasePopup {
public:
    virtual ~IBasePopup() = default;
    virtual void Close() = 0;
};

class IInfoPopup : public virtual IBasePopup {
public:
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetText(const std::string& text) = 0;
};

class IServerConnectResultPopup : public virtual IBasePopup {
public:
    virtual void ShowMessage(const std::string& message) = 0;
};

// The daily claim of a running monthly pack.
class IClaimMonthPruchasePopup : public virtual IBasePopup {
public:
    virtual void Setup(const MonthPackState& purchase) = 0;
};

// Opens every popup by its type.
class IPopupsController {
public:
    virtual ~IPopupsController() = default;
    // Keeps the container so that popups and windows are made with injection.
    virtual void Initialize(engine::di::Container& container) = 0;
    // The opened popup, valid until it closes; null when none could be made.
    virtual IBasePopup* Show(PopupType type) = 0;
};

}  // namespace Session
