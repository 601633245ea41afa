#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "screens/panel/HintPanelController.h"
#include "screens/panel/HintPanelWindow.h"
#include "ui/lists/ModificationRuleLists.h"
#include "ui/lists/UIQueryPairListCreator.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// The recipes the player may use now, with the crafting bonus in the header.
class CraftingWindow : public HintPanelWindow {
public:
    static constexpr const char* ClassName = "CraftingWindow";

    engine::Handle<engine::Text> CraftedItemsCount;

    std::string GetTextId() const override { return "crafting_info"; }
    void UpdateView();

    static void Describe(engine::reflect::TypeBuilder<CraftingWindow>& type);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    uint64_t boughtListener = 0;
    bool listening = false;
};

// Keeps the recipes that can be used now.
class CraftQueryPairListCreator : public UIQueryPairListCreator {
public:
    bool NeedProcessThisObject(const Item& item) override;
    static void Describe(engine::reflect::TypeBuilder<CraftQueryPairListCreator>& type);
};

// A row of the crafting panel's gains and spendings.
class CraftingEffectSetter : public ModificationEffectSetter {
public:
    static void Describe(engine::reflect::TypeBuilder<CraftingEffectSetter>& type);
};

// The crafting panel: one tap crafts once, plus once for every working workbench.
class CraftingHintController : public HintPanelController {
public:
    // Where the crafted goods' icons fly from.
    engine::Handle<engine::GameObject> BuyButton;

    // How many crafts one tap tries.
    static int CraftsPerTap();
    void OnBuy() override;
    // Crafts that went through on the last tap.
    int LastCrafts() const { return lastCrafts; }

    static void Describe(engine::reflect::TypeBuilder<CraftingHintController>& type);

private:
    int lastCrafts = 0;
};
