#pragma once

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "ui/popups/InfoPopup.h"

// An info popup with a yes/no answer.
class PromptPopup : public InfoPopup {
public:
    // true for yes, false for no; with no handler both buttons do nothing.
    std::function<void(bool)> Clicked;

    void OnYesClick();
    void OnNoClick();

    engine::Handle<engine::Button> _yesButton;
    engine::Handle<engine::Button> _noButton;

    static void Describe(engine::reflect::TypeBuilder<PromptPopup>& type);

protected:
    void OnCreated() override;
};

// A prompt with a third answer that pays diamonds.
class PromptOrBuyPopup : public PromptPopup {
public:
    static constexpr float DefaultDiamondPrice = 20;

    std::shared_ptr<engine::Sprite> _canBuySprite;
    std::shared_ptr<engine::Sprite> _cannotBuySprite;
    engine::Handle<engine::Button> _buyButton;
    bool _isButtonAvailable = false;
    std::function<void()> BuyForDiamonds;
    float diamondPrice = DefaultDiamondPrice;
    engine::Handle<engine::Text> _desc;
    engine::Handle<engine::Text> _price;

    void SetBuyViewData(const std::string& desc, float price);
    // Pays only when the diamonds cover the price at the click itself, and
    // once per popup: two clicks in one frame must not pay twice.
    void OnBuyBtnClick();

    static void Describe(engine::reflect::TypeBuilder<PromptOrBuyPopup>& type);

protected:
    void OnCreated() override;
    // Only the buy button's look; the back key leaves this popup open.
    void PopupUpdate() override;

private:
    void UpdateAvailability();
    bool bought = false;
};

// Finishes the running ship trade for one diamond.
class SpeedUpTradePopup : public BasePopup {
public:
    static constexpr float Price = 1;

    std::function<void()> SpeedByDiamond;
    engine::Handle<engine::Text> popupText;
    engine::Handle<engine::Text> _diamondPrice;
    engine::Handle<engine::Button> _yesButton;

    void Setup(const std::string& text);
    // Without a diamond nothing happens and the popup stays; pays once.
    void OnYesClicked();

    static void Describe(engine::reflect::TypeBuilder<SpeedUpTradePopup>& type);

protected:
    void OnCreated() override;

private:
    bool paid = false;
};
