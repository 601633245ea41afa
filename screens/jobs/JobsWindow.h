/*
 * Declares the jobs window, the panel that hires and dismisses workers, and a text that follows
 * one inventory item. All three read the inventory; the window and the text also listen to it from
 * their first start or enable until they are destroyed.
 */
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/panel/HintPanelController.h"
#include "screens/panel/HintPanelWindow.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// The jobs: the free population in the header, workers hired one at a time.
class JobsWindow : public HintPanelWindow {
public:
    static constexpr const char* ClassName = "JobsWindow";

    engine::Handle<TabInfoLabel> tabInfoLabel;
    // The inventory item whose count and limit fill the header.
    std::string _itemId = "population";
    std::string _populationMedIconPath = "Icons/Resource Icons med/icon_population_med";

    std::string GetTextId() const override { return "jobs_info"; }
    void UpdateText();

    static void Describe(engine::reflect::TypeBuilder<JobsWindow>& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Ids of the two inventory listeners, needed to remove them. They mean something only while
    // listening is true; 0 is just the starting value.
    uint64_t addListener = 0;
    uint64_t removeListener = 0;
    bool listening = false;
};

// The panel of a job: plus hires one worker, minus lets one go.
class JobsHintController : public HintPanelController {
public:
    engine::Handle<engine::Button> FireButton;
    engine::Handle<engine::Button> HireButton;
    engine::Handle<engine::Image> MinusButtonSprite;
    engine::Color DisabledButtonColor{0.54f, 0.56f, 0.6f, 1};
    engine::Color EnabledButtonColor{1, 1, 1, 1};

    void FillData(const std::shared_ptr<Modification>& modification) override;
    void OnPlusBtnClick();
    void OnMinusBtnClick();

    static void Describe(engine::reflect::TypeBuilder<JobsHintController>& type);

protected:
    void Start() override;
    void OnEnable() override;

private:
    // Changes no count: it redraws the minus button according to whether the shown job has a
    // worker.
    void CheckItemsCount();
};

// A localized text about one inventory item that follows its changes.
class ItemCountShower : public engine::Component {
public:
    engine::Handle<engine::Text> Target;
    std::string ItemId;
    std::string LocTextId;
    // Used when the inventory has no item under ItemId. It is localized without arguments, while
    // LocTextId receives the item.
    std::string LocZeroObjId;

    void Write();

    static void Describe(engine::reflect::TypeBuilder<ItemCountShower>& type);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    uint64_t addListener = 0;
    uint64_t removeListener = 0;
    bool listening = false;
};
