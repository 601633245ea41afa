#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/session/ISessionProfile.h"
#include "persistence/profile/ProfileRecords.h"
#include "ui/lists/ModificationRuleLists.h"
#include "ui/popups/InfoPopup.h"
#include "ui/widgets/BaseNewIcon.h"
#include "ui/widgets/Views.h"
#include "ui/windows/ModificationWindowBehaviour.h"

namespace engine::di {
class Container;
}
namespace Session {
class IPopupsController;
}

// What the shop needs of the store, the ads and the main screen; bound by the game.
class IShopServices {
public:
    virtual ~IShopServices() = default;
    virtual bool Online() const = 0;
    // The store's purchase of the shop row; its grant comes back as a signal.
    virtual void BuyFromStore(const std::string& rowId) = 0;
    // answer(true) once the ad was watched, answer(false) when none was shown.
    virtual void ShowRewardedAd(std::function<void(bool)> answer) = 0;
    virtual void ShowLoading() = 0;
    virtual void ShowOffline() = 0;
    virtual void SendProgressEvent(const std::string& text) = 0;
    virtual void RequestServerSave() = 0;
    virtual void UpdateTopBar() = 0;
    virtual void MoveToBuildingsTab() = 0;
    virtual void PlayClickSound() = 0;
    virtual void PlayBoostSound() = 0;
    virtual Session::IPopupsController* Popups() = 0;
};

// One row on sale: its description and icon, and a buy button that shows the
// price in diamonds or money, "free" or the monthly pack's day.
class ShopBoostsTabItem : public ModificationWindowTabItem {
public:
    static constexpr const char* iapPurchaseDescr = "IAP";
    static constexpr const char* freePurchaseDescr = "FREE";
    static constexpr const char* offerPurchaseDescr = "OFFER";
    static constexpr const char* iapMonthPurchaseDescr = "IAP_TIME";
    static constexpr const char* imagesPath = "Icons/Resource Icons med/";
    static constexpr const char* dollarImageName = "dollar";
    static constexpr const char* diamondImageName = "icon_diamond_med";
    static constexpr const char* freeDes = "free_des";
    static constexpr const char* buyDes = "buy_des";

    engine::Handle<engine::Text> nameLabel;
    engine::Handle<engine::Button> BuyButton;
    engine::Handle<engine::Image> buyButtonImage;
    engine::Handle<engine::Text> buyButtonText;
    engine::Handle<NewIconWithParticles> newItemEffect;
    std::shared_ptr<engine::Sprite> enableBuyImage;
    std::shared_ptr<engine::Sprite> disableBuyImage;
    engine::Color disableColor{0.8901961f, 0.8980392f, 0.90588236f, 1};

    void Construct(engine::di::SignalBus& signalBus, std::vector<IShopServices*> services);
    void SetModification(const std::shared_ptr<Modification>& row);
    void SetupNewItem();
    void SetupBuyButton();
    void OnBuyBtnClick();
    void MakeRealPurchase();
    void ApplyProduct();
    void ShowEffect();
    bool CheckDiamondPurchaseAvailability() const;
    bool CheckBoostPurchaseByDiamondsCount() const;
    bool IsTimeoutEnded() const;
    void ChangeMounthClaimButtonView(const Data::TimeExtendedIApPurchaseData& record);
    void CheckButtonAvailability();
    void CheckAgeAdvanceTutorial();
    bool IsButtonAvailable() const { return _isButtonAvailable; }
    const std::string& Kind() const;

    static void Describe(engine::reflect::TypeBuilder<ShopBoostsTabItem>& type);

protected:
    void Awake() override;
    void Update() override { CheckButtonAvailability(); }
    void OnDisable() override;

private:
    // What the item shows once its row was paid, by any path.
    void ShowBought();
    std::shared_ptr<Modification> row;
    engine::di::SignalBus* _signalBus = nullptr;
    IShopServices* services = nullptr;
    engine::di::ScopedSignalSubscription grantSubscription;
    bool _isButtonAvailable = false;
    bool hasProduct = false;
};

// The three tabs' lists: boosts (after the gold chest), diamonds, the daily deal.
class ShopItemsPanel : public engine::Component {
public:
    std::shared_ptr<engine::Template> _goldChest;
    std::shared_ptr<engine::Template> _itemTemplate;
    engine::Handle<engine::GameObject> _boostContentPanel;
    engine::Handle<engine::RectTransform> _boostSpecialContentPanel;
    engine::Handle<engine::RectTransform> _boostRegularContentPanel;
    engine::Handle<engine::GameObject> _diamondContentPanel;
    engine::Handle<engine::RectTransform> _diamondSpecialContentPanel;
    engine::Handle<engine::RectTransform> _diamondRegularContentPanel;
    engine::Handle<engine::GameObject> _salesContentPanel;
    engine::Handle<engine::RectTransform> _salesSpecialContentPanel;
    engine::Handle<engine::RectTransform> _salesRegularContentPanel;

    void Construct(engine::di::Container& container, std::vector<IShopServices*> services);
    void SelectTab(int id);
    void FillBoostsList(const std::string& modificationType);
    static void CleanRoot(engine::RectTransform* container);
    ShopBoostsTabItem* addModification(const std::shared_ptr<Modification>& row, engine::RectTransform* container);
    // The items of the current tab, in order.
    std::vector<ShopBoostsTabItem*> Items() const;

    static void Describe(engine::reflect::TypeBuilder<ShopItemsPanel>& type);

protected:
    void Awake() override;

private:
    engine::Handle<engine::GameObject> _selectedTab;
    engine::Handle<engine::RectTransform> _specialContent;
    engine::Handle<engine::RectTransform> _regularContent;
    engine::di::Container* _container = nullptr;
    IShopServices* services = nullptr;
};

class ShopWindow : public TabbedWindowBase {
public:
    static constexpr const char* ClassName = "ShopWindow";
    static constexpr const char* tutorialStep = "age_advancement_tutorial_2";

    engine::Handle<ShopItemsPanel> _shopItemsPanel;

    std::string GetTextId() const override { return "shop_info"; }
    void OnTabSelected(int id) override;

    static void Describe(engine::reflect::TypeBuilder<ShopWindow>& type);

protected:
    void OnEnable() override;

private:
    bool tabButtonsWired = false;
};

// The monthly pack's daily claim. Any way the popup closes claims the day:
// a paid day is never lost to a tap beside the button or the back key.
class ClaimMonthPruchasePopup : public InfoPopup, public Session::IClaimMonthPruchasePopup {
public:
    engine::Handle<engine::Text> title;
    engine::Handle<engine::Text> mainText;
    engine::Handle<ModificationEffectSetter> resourcePrize;
    engine::Handle<engine::RectTransform> claimButtomTransform;
    engine::Handle<engine::Text> claimButtomText;
    engine::Handle<engine::Button> claimButton;

    void Close() override { InfoPopup::Close(); }
    void Setup(const Session::MonthPackState& purchase) override;
    void OnClaimClicked();
    bool Claimed() const { return claimed; }

    // Pays the day of the pack that started on startDate, at most once a local
    // day; false when there is no such running pack or today was paid already.
    static bool ClaimDay(engine::DateTime startDate, int32_t daysOfWork, std::size_t hint);

    static void Describe(engine::reflect::TypeBuilder<ClaimMonthPruchasePopup>& type);

protected:
    void OnCreated() override;
    void OnClosed() override;
    void OnDestroy() override;

private:
    void Claim();
    bool set = false;
    bool claimed = false;
    Session::MonthPackState _purchaseData;
    int32_t dailyAmount = 0;
    std::string resourceId;
};

// Names the shop's classes, so that the linker keeps those only templates name.
void KeepShopClassesLinked();
