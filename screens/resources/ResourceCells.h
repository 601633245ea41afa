#pragma once

#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/signals/IEventSubscriber.h"
#include "ui/lists/UIQuerryBaseObjectSetter.h"
#include "ui/lists/UIQueryListCreator.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class Resource;

// The raw resources with a row in the inventory, by sort order.
class RawResourcesListCreator : public UIQueryListCreator {
public:
    bool NeedProcessThisObject(const Item& item) override;
    void PostprocessFoundItems(Items& items) override;
    static void Describe(engine::reflect::TypeBuilder<RawResourcesListCreator>& type);
};

// The crafted goods that are enabled and in the inventory.
class CraftedResourcesListCreator : public UIQueryListCreator {
public:
    bool NeedProcessThisObject(const Item& item) override;
    static void Describe(engine::reflect::TypeBuilder<CraftedResourcesListCreator>& type);
};

// One raw resource: count, maximum ("-" without a cap), production per step
// and production bonus; green or red while the selected building would
// produce or consume it.
class RawResourceSetter : public UIQuerryBaseObjectSetter {
public:
    engine::Handle<engine::Image> IconImage;
    engine::Handle<engine::Image> Highlight;
    engine::Handle<engine::Image> HighlightNegative;
    engine::Handle<engine::Text> ResourceNameLabel;
    engine::Handle<engine::Text> CountLabel;
    engine::Handle<engine::Text> MaxCountLabel;
    engine::Handle<engine::Text> ProductionText;
    engine::Handle<engine::Text> ProductionMultiplayerText;
    engine::Handle<engine::Text> Separator;
    engine::Color NormalColor{0.23f, 0.16f, 0.11f, 1};
    engine::Color NegativeColor{0.75f, 0.22f, 0.17f, 1};
    engine::Color MultiplierNormalColor{0.18f, 0.42f, 0.13f, 1};
    engine::Color MultiplierNegativeColor{0.75f, 0.22f, 0.17f, 1};

    void UpdateData(const std::shared_ptr<KeeperItem>& item) override;
    // The bonus text of a multiplier in per cent: "+150%"; empty for none.
    static std::string BonusText(float multiplier);
    static std::string MaxText(float max);

    static void Describe(engine::reflect::TypeBuilder<RawResourceSetter>& type);

private:
    void UpdateHighlight(const Resource& resource);
    void UpdateProduction(const Resource& resource);
    void SetLabelsColor(engine::Color labels, engine::Color bonus);
    void SetCount(engine::Text& label, std::string text);

    int countFontSize = 0;
};

// One crafted good; flashes green for two seconds when a craft made it.
class CraftedResourceSetter : public UIQuerryBaseObjectSetter, public IEventSubscriber {
public:
    engine::Handle<engine::Image> IconImage;
    engine::Handle<engine::Text> ResourceNameLabel;
    engine::Handle<engine::Text> CountLabel;
    engine::Handle<engine::Image> GreenBack;
    engine::Handle<engine::Image> RedBack;
    engine::Color usualTextColor{0.40784314f, 0.54901963f, 0.6745098f, 1};
    engine::Handle<engine::RectTransform> transformComponent;

    // Where the last flashed cell sits, for the list to scroll to it.
    static inline float SelectedCraftItemPosY = 0;
    static inline float ItemHeigth = 0;

    void UpdateData(const std::shared_ptr<KeeperItem>& item) override;
    void OnEvent(const std::string& eventName) override;
    // Flashes when the selected modification makes this good.
    void HighlightForTime();
    bool IsTimeHighlight() const { return isTimeHighlight; }

    static void Describe(engine::reflect::TypeBuilder<CraftedResourceSetter>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SteadyHighlight();
    void Backs(bool green, bool red);
    void TextColor(engine::Color color);

    std::shared_ptr<Resource> resource;
    bool isTimeHighlight = false;
    double flashEnds = 0;
    // The flash posts its place one frame late, once the layout has placed the cell.
    bool postPlace = false;
};
