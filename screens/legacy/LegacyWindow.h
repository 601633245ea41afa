#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "screens/panel/HintPanelWindow.h"
#include "ui/lists/ModificationRuleLists.h"
#include "ui/lists/UIQueryPairListCreator.h"
#include "ui/popups/PromptPopup.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class ExploreNewContinent;
class HeirloomRepository;
class ILegacySession;
class IUiSound;
class PromptOrBuyPopup;
class TabInfoLabel;

// The legacy tab: the legacy owned, the legacy bonuses for sale, and the
// button that restarts the kingdom on a new continent once the docks stand.
class LegacyWindow : public HintPanelWindow {
public:
    static constexpr const char* ClassName = "LegacyWindow";

    engine::Handle<TabInfoLabel> LegacyAmount;
    engine::Handle<engine::Button> PrestigeButton;
    engine::Handle<engine::CanvasGroup> _canvasGroupPrestigeButton;
    std::string _legacyMedIconPath = "Icons/Resource Icons med/icon_legacy_med";

    void Construct(engine::di::SignalBus& signalBus, std::vector<HeirloomRepository*> heirlooms,
                   std::vector<ILegacySession*> sessions, std::vector<IUiSound*> sounds,
                   std::vector<IHintPanelServices*> services);

    MainBackgroundController::Type _backgroundType() const override { return MainBackgroundController::Type::Legacy; }
    std::string GetTextId() const override { return "legacy_info"; }

    void OnPrestigePressed();
    void PopupOnClicked(bool result);
    void OnBuyForDiamonds();
    // The prompt while it waits for an answer.
    PromptOrBuyPopup* Prompt() const { return _popup.Get(); }
    // "Legacy " and the legacy owned.
    static std::string LegacyText();

    static void Describe(engine::reflect::TypeBuilder<LegacyWindow>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetGateOpen(bool open);
    void Unsubscribe();

    engine::Handle<PromptOrBuyPopup> _popup;
    std::shared_ptr<engine::Sprite> _iconLegacy;
    std::unique_ptr<ExploreNewContinent> _explore;
    HeirloomRepository* heirloomRepository = nullptr;
    ILegacySession* session = nullptr;
    IUiSound* sound = nullptr;
};

// The legacy bonuses that can be bought now.
class LegacyListCreator : public UIQueryPairListCreator {
public:
    bool NeedProcessThisObject(const Item& item) override;
    static void Describe(engine::reflect::TypeBuilder<LegacyListCreator>& type);
};

// A legacy cost line: the need rounded up to whole legacy, what is owned cut
// to a whole number, and a shortage in light blue.
class LegacyModificationBuyRuleSetter : public ModificationBuyRuleSetter {
public:
    std::string _countNotEnoughLabelFormat() const override { return "<color=#9FBCD7FF>{0}</color>/"; }
    std::string _countMaxNotEnoughLabelFormat() const override { return "<color=#FF0000FF>{1}</color>"; }
    void SetCount() override;

    static void Describe(engine::reflect::TypeBuilder<LegacyModificationBuyRuleSetter>& type);
};
