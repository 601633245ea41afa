#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnapPicker.h"
#include "engine/ui/Text.h"
#include "screens/buildings/BuildingSetter.h"
#include "ui/popups/BasePopup.h"

namespace engine {
class Template;
}
namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class ResourceToGetPopup;
class ITransportServices;

// One entry of a resource picker.
class ResourceToTrade : public engine::Component {
public:
    engine::Handle<engine::Text> resourceName;
    engine::Handle<engine::Image> resourceIcon;
    std::string ResourceID;

    void Set(const std::string& resource);
    static void Describe(engine::reflect::TypeBuilder<ResourceToTrade>& type);
};

// The ship trade: what to send, what to bring back and how much, with the
// trip's supplies and crew against what the kingdom has.
class TradePopup : public BasePopup {
public:
    static constexpr const char* _countLabelFormat = "{0:0.#}/{1:0.#}";
    static constexpr const char* _countNotEnoughLabelFormat = "<color=#7E939EFF>{0:0.#}</color>/{1:0.#}";

    engine::Handle<engine::ScrollSnapPicker> SellResourceDropdown;
    engine::Handle<engine::ScrollSnapPicker> BuyResoirceDropdown;
    engine::Handle<engine::RectTransform> SellResourceDropdownContent;
    engine::Handle<engine::RectTransform> BuyResoirceDropdownContent;
    engine::Handle<engine::Text> AmountToBuy;
    engine::Handle<engine::Text> AmountToSell;
    engine::Handle<engine::InputField> AmountInput;
    engine::Handle<engine::Text> TradeRatio;
    engine::Handle<engine::Text> SuppliesCost;
    engine::Handle<engine::Text> CrewCost;
    engine::Handle<engine::Image> buyResIcon;
    engine::Handle<engine::Image> sellResIcon;
    std::shared_ptr<engine::Template> ScrollItemPrefab;
    engine::Handle<engine::Button> _tradeButton;
    engine::Handle<engine::Button> _maxButton;
    // The info popup and sounds; null in a bare scene.
    ITransportServices* Services = nullptr;

    void Construct(std::vector<ITransportServices*> services) {
        if (!services.empty()) Services = services.front();
    }
    void TradeClick();
    void MaxButtonClick();
    void ToSellSelected();
    void ToBuySelected();
    // The typed amount within what is owned and what the fleet carries; 0
    // for anything that is not a finite number above 0.
    float GetAmountToSell() const;
    float GetTradeRatio() const;
    const std::string& GetSellId() const { return _sellId; }
    const std::string& GetBuyId() const { return _buyId; }
    static std::string FormatResCounts(float resCount, float maxCount);
    void FormatResCounts(engine::Text* label, float resCount, float maxCount);
    // The entries the buy picker shows now, in order.
    std::vector<std::string> ShownBuyIds() const;
    void InputUpdated();

    static void Describe(engine::reflect::TypeBuilder<TradePopup>& type);

protected:
    void OnCreated() override;
    void PopupUpdate() override;

private:
    void UpdateItemsToSell();
    void CreateItemsToBuy();
    void UpdateItemsToBuy();
    void UpdateDropdowns();
    ResourceToTrade* CreateItem(engine::RectTransform& parent, const std::string& id);
    void ScrollBuyPickerTo(ResourceToTrade* chosen, const std::vector<std::string>& ids);

    bool _updatingDropdowns = false;
    bool _needUpdate = false;
    std::string _sellId;
    std::string _buyId;
    std::vector<engine::Handle<ResourceToTrade>> _buyResourcesList;
};

// Picks what the trains buy, or "STOP TRADING".
class ResourceToGetPopup : public BasePopup {
public:
    static constexpr const char* StopTrading = "STOP TRADING";

    std::shared_ptr<engine::Template> ItemPrefab;
    engine::Handle<engine::RectTransform> ContentRoot;
    std::function<void(const std::string&)> ResourceSelected;
    engine::Handle<engine::ScrollSnapPicker> Picker;
    engine::Handle<engine::Button> _okButton;
    std::string SelectedItem;
    ITransportServices* Services = nullptr;

    void Construct(std::vector<ITransportServices*> services) {
        if (!services.empty()) Services = services.front();
    }
    // An entry for the good of that id (or StopTrading), shown by its name.
    void Add(const std::string& name);
    void OnResourceSelected();
    void OkClicked();
    // The good's name as the player reads it; the id itself for what is no good.
    static std::string GoodName(const std::string& id);

    static void Describe(engine::reflect::TypeBuilder<ResourceToGetPopup>& type);

protected:
    void OnCreated() override;

private:
    std::vector<std::string> entryIds;
};

// The trade part of a train's cell: what the trains buy and at what price.
class TrainContent : public engine::Component {
public:
    engine::Handle<engine::Text> ResourceText;
    engine::Handle<engine::Text> ResourceCountText;
    engine::Handle<engine::Image> ResourceIcon;
    engine::Handle<engine::Image> CoinIcon;
    engine::Handle<engine::GameObject> ResourceRoot_1;
    engine::Handle<engine::GameObject> ResourceRoot_2;
    engine::Handle<engine::GameObject> getResPanel;
    engine::Handle<engine::Button> _tradeButton;

    void TradeClick();
    void UpdateView();
    void SetState(BuildingState state);
    void PopupOnResourceSelected(const std::string& id);
    const std::string& GetSelectedResourceId() const { return _selectedResourceId; }
    void ResourceSelectionClick() {}
    ResourceToGetPopup* OpenPopup() const { return _popup.Get(); }

    static void Describe(engine::reflect::TypeBuilder<TrainContent>& type);

protected:
    void Start() override;

private:
    std::string _selectedResourceId;
    engine::Handle<ResourceToGetPopup> _popup;
};

// A train's cell: a building cell with its trade part shown once owned.
class TrainSetter : public BuildingSetter {
public:
    engine::Handle<TrainContent> trainContent;

    void SetState(State state) override;
    static void Describe(engine::reflect::TypeBuilder<TrainSetter>& type);
};

// The little train running along the docks while its image shows.
class TrainAnimation : public engine::Component {
public:
    engine::Handle<engine::RectTransform> startPoint;
    engine::Handle<engine::RectTransform> endPoint;
    float trainSpeed = 5;

    static void Describe(engine::reflect::TypeBuilder<TrainAnimation>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::Image> image;
    engine::Handle<engine::RectTransform> rectTransform;
    float startXPos = 0;
    float stopXPos = 0;
};
