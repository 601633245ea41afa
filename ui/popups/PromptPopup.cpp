/*
 * Puts yes/no questions to the player and sells things for diamonds. PromptPopup passes the answer
 * to Clicked and closes; PromptOrBuyPopup adds a buy button whose state is refreshed every frame;
 * SpeedUpTradePopup sells at a fixed price. Both purchases keep one order: check, set the flag,
 * take the diamonds, run the handler, close. The balance is read afresh from InventoryBridge at
 * each check.
 */
#include "ui/popups/PromptPopup.h"

#include <cmath>

#include "economy/inventory/InventoryBridge.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/reflect/TypeInfo.h"

namespace {

constexpr const char* Diamond = "diamond";

float Diamonds() { return InventoryBridge::Instance().GetCountOf(Diamond); }

}  // namespace

void PromptPopup::OnCreated() {
    InfoPopup::OnCreated();
    if (engine::Button* yes = _yesButton.Get()) yes->OnClick.AddListener([this] { OnYesClick(); });
    if (engine::Button* no = _noButton.Get()) no->OnClick.AddListener([this] { OnNoClick(); });
}

void PromptPopup::OnYesClick() {
    // Without a Clicked handler the button does nothing and the popup stays open. IsClosed stops a
    // tap that comes after closing, while the object still exists.
    if (!Clicked || IsClosed()) return;
    // The local copy stays valid if the handler replaces Clicked while it runs.
    auto handler = Clicked;
    handler(true);
    Close();
}

void PromptPopup::OnNoClick() {
    if (!Clicked || IsClosed()) return;
    auto handler = Clicked;
    handler(false);
    Close();
}

void PromptPopup::Describe(engine::reflect::TypeBuilder<PromptPopup>& type) {
    type.Base<InfoPopup>().Field("_yesButton", &PromptPopup::_yesButton).Field("_noButton", &PromptPopup::_noButton);
}

void PromptOrBuyPopup::OnCreated() {
    PromptPopup::OnCreated();
    if (engine::Button* buy = _buyButton.Get()) {
        buy->OnClick.AddListener([this] {
            if (_isButtonAvailable) OnBuyBtnClick();
        });
    }
    diamondPrice = DefaultDiamondPrice;
}

void PromptOrBuyPopup::SetBuyViewData(const std::string& desc, float price) {
    if (engine::Text* label = _desc.Get()) label->SetText(desc);
    diamondPrice = price;
    // The label drops the fraction: 12.9 shows as 12, while diamondPrice keeps 12.9 for the check
    // and the charge.
    if (engine::Text* label = _price.Get()) label->SetText(std::to_string(static_cast<long long>(std::trunc(price))));
    UpdateAvailability();
}

// Replaces the base step without calling it, so this popup does not react to Escape.
void PromptOrBuyPopup::PopupUpdate() { UpdateAvailability(); }

void PromptOrBuyPopup::UpdateAvailability() {
    // An equal balance is enough: 5 diamonds buy at price 5.
    _isButtonAvailable = !bought && Diamonds() >= diamondPrice;
    if (engine::Button* buy = _buyButton.Get()) {
        if (auto* image = dynamic_cast<engine::Image*>(buy->GetTargetGraphic())) {
            const auto& sprite = _isButtonAvailable ? _canBuySprite : _cannotBuySprite;
            if (sprite && image->GetSprite() != sprite) image->SetSprite(sprite);
        }
    }
}

void PromptOrBuyPopup::OnBuyBtnClick() {
    // Checked again, since the balance may have dropped after the last per-frame update.
    if (bought || IsClosed() || Diamonds() < diamondPrice) {
        UpdateAvailability();
        return;
    }
    // Set before the diamonds are taken, so a repeated call from the handler cannot charge twice,
    // even if Close is refused.
    bought = true;
    _isButtonAvailable = false;
    InventoryBridge::Instance().AddToInventory(Diamond, -diamondPrice);
    if (BuyForDiamonds) {
        auto handler = BuyForDiamonds;
        handler();
    }
    Close();
}

void PromptOrBuyPopup::Describe(engine::reflect::TypeBuilder<PromptOrBuyPopup>& type) {
    type.Base<PromptPopup>()
        .Field("_canBuySprite", &PromptOrBuyPopup::_canBuySprite)
        .Field("_cannotBuySprite", &PromptOrBuyPopup::_cannotBuySprite)
        .Field("_buyButton", &PromptOrBuyPopup::_buyButton)
        .Field("_desc", &PromptOrBuyPopup::_desc)
        .Field("_price", &PromptOrBuyPopup::_price);
}

void SpeedUpTradePopup::OnCreated() {
    BasePopup::OnCreated();
    if (engine::Button* yes = _yesButton.Get()) yes->OnClick.AddListener([this] { OnYesClicked(); });
}

void SpeedUpTradePopup::Setup(const std::string& text) {
    if (engine::Text* label = popupText.Get()) label->SetText(text);
    // The shown price is a literal, separate from Price, which OnYesClicked checks and takes;
    // change the two together.
    if (engine::Text* label = _diamondPrice.Get()) label->SetText("1");
}

void SpeedUpTradePopup::OnYesClicked() {
    // With too few diamonds the tap does nothing and the popup stays open, so the player can try
    // again later.
    if (paid || IsClosed() || Diamonds() < Price) return;
    paid = true;
    InventoryBridge::Instance().AddToInventory(Diamond, -Price);
    if (SpeedByDiamond) {
        auto handler = SpeedByDiamond;
        handler();
    }
    Close();
}

void SpeedUpTradePopup::Describe(engine::reflect::TypeBuilder<SpeedUpTradePopup>& type) {
    type.Base<BasePopup>()
        .Field("popupText", &SpeedUpTradePopup::popupText)
        .Field("_diamondPrice", &SpeedUpTradePopup::_diamondPrice)
        .Field("_yesButton", &SpeedUpTradePopup::_yesButton);
}

REGISTER_TEMPLATE_COMPONENT(PromptPopup);
REGISTER_TEMPLATE_COMPONENT(PromptOrBuyPopup);
REGISTER_TEMPLATE_COMPONENT(SpeedUpTradePopup);
