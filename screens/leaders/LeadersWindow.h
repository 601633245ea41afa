#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/panel/HintPanelController.h"
#include "screens/panel/HintPanelWindow.h"
#include "ui/lists/ModificationRuleLists.h"
#include "ui/lists/UIQueryPairListCreator.h"
#include "ui/popups/PromptPopup.h"
#include "ui/windows/ModificationWindowBehaviour.h"

class Effect;
class IRespecReports;


// The respec's price as a cost line: the diamonds owned over the price.
class RespecModificationBuyRuleSetter : public ModificationBuyRuleSetter {
public:
    // Shows the cost the effect spends, priced as the next respec; an effect
    // that adds shows nothing.
    void SetData(const std::shared_ptr<Effect>& neededEffect);
    static void Describe(engine::reflect::TypeBuilder<RespecModificationBuyRuleSetter>& type);
};

// The panel beside the respec button that shows its price.
class RespecPopup : public engine::Component {
public:
    engine::Handle<RespecModificationBuyRuleSetter> setter;
    void UpdateView();
    static void Describe(engine::reflect::TypeBuilder<RespecPopup>& type);

protected:
    void OnEnable() override { UpdateView(); }
};

// A cost line whose knowledge count shows only what is in stock.
class KnowledgeBuyRuleSetter : public ModificationBuyRuleSetter {
public:
    void SetCount() override;
    static void Describe(engine::reflect::TypeBuilder<KnowledgeBuyRuleSetter>& type);
};

// The leaders that can be hired now.
class LeadersListCreator : public UIQueryPairListCreator {
public:
    bool NeedProcessThisObject(const Item& item) override;
    void PostprocessFoundItems(Items& items) override;
    static void Describe(engine::reflect::TypeBuilder<LeadersListCreator>& type);
};

// A leader's detail panel: its name, its quote and its description over the usual lines.
class LeaderHintPanelController : public HintPanelController {
public:
    engine::Handle<engine::Text> QuoteDescriptionLabel;
    engine::Handle<engine::GameObject> DescriptionPanel;

    void FillData(const std::shared_ptr<Modification>& modification) override;
    static void Describe(engine::reflect::TypeBuilder<LeaderHintPanelController>& type);
};

// The leaders: the titles to hire them with, their list, and the respec that
// gives every title back for diamonds.
class LeadersWindow : public HintPanelWindow {
public:
    static constexpr const char* ClassName = "LeadersWindow";
    static constexpr const char* titlesRes = "titles";
    static constexpr const char* _titlesMedIconPath = "Icons/titles";

    engine::Handle<engine::Text> leadersCountLabel;
    engine::Handle<engine::Image> leadersCountIcon;
    engine::Handle<engine::Image> RespecIcon;
    engine::Color AvailableColor{1, 1, 1, 1};
    engine::Color UnavailableColor{0.6f, 0.6f, 0.6f, 1};
    engine::Handle<engine::Image> BuyButton;
    std::shared_ptr<engine::Sprite> ButtonAvailable;
    std::shared_ptr<engine::Sprite> ButtonUnavailable;
    std::vector<engine::Handle<engine::Image>> ToChangeColor;
    engine::Handle<RespecPopup> respecPopup;

    void Construct(engine::di::SignalBus& signalBus, std::vector<IHintPanelServices*> services,
                   std::vector<IRespecReports*> reports);
    std::string GetTextId() const override { return "leaders_info"; }
    static int GetDiamondsCost();
    void UpdateView();
    void Respec();
    void PopupOnClicked(bool result);
    bool DoRespec();
    bool RespecAffordable() const;
    PromptPopup* OpenPrompt() const { return _popup.Get(); }

    static void Describe(engine::reflect::TypeBuilder<LeadersWindow>& type);

protected:
    void Awake() override;
    void Update() override { UpdateView(); }

private:
    engine::Handle<engine::Button> buyButton;
    engine::Handle<PromptPopup> _popup;
    IRespecReports* reports = nullptr;
};

// Names the leaders' classes, so that the linker keeps those only templates name.
void KeepLeadersClassesLinked();
