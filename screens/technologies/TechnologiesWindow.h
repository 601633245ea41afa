#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/keepers/KeeperEvent.h"
#include "screens/buildings/BuildingSetter.h"
#include "screens/panel/HintPanelController.h"
#include "screens/panel/IHintPanelServices.h"
#include "ui/hints/TechnologyHints.h"
#include "ui/lists/UIQuerryBaseObjectSetter.h"
#include "ui/lists/UIQueryPairListCreator.h"
#include "ui/windows/ModificationWindowBehaviour.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class Modification;

// One inner tab of the technologies window: its caption button, a count
// bubble, and the page it shows.
class TechnologiesWindowTab : public ModificationWindowTab {
public:
    engine::Handle<engine::Image> _countBackImage;
    engine::Handle<engine::Text> _countValue;
    engine::Handle<engine::GameObject> _page;

    void SetCountData(const std::string& text, bool showBack);

    static void Describe(engine::reflect::TypeBuilder<TechnologiesWindowTab>& type);
};

// Research, learned technologies and the three trees, one tab each. The
// detail panels of its lists take their services from it.
class TechnologiesWindow : public TabbedWindowBase, public IHintPanelServicesHolder {
public:
    static constexpr const char* ClassName = "TechnologiesWindow";

    engine::Handle<TechnologiesHint> _hint;

    void Construct(engine::di::SignalBus& signalBus, std::vector<IHintPanelServices*> services) {
        SignalBus = &signalBus;
        if (!services.empty()) panelServices = services.front();
    }
    void SetHintPanelServices(IHintPanelServices* services) { panelServices = services; }
    IHintPanelServices* HintPanelServices() override { return panelServices; }

    std::string GetTextId() const override { return "tech_info"; }
    void SelectTab(int id) override;
    int SelectedTab() const { return selectedTab; }
    // The tabs' count bubbles: technologies to research now, technologies learned.
    void RefreshCounts();

    static void Describe(engine::reflect::TypeBuilder<TechnologiesWindow>& type);

protected:
    void Start() override;
    void Update() override;

private:
    IHintPanelServices* panelServices = nullptr;
    int selectedTab = -1;
    int framesToCount = 0;
};

// The technologies that can be researched now, by sort order.
class TechQueryPairListCreator : public UIQueryPairListCreator {
public:
    bool NeedProcessThisObject(const Item& item) override;
    void PostprocessFoundItems(Items& items) override;
    static void Describe(engine::reflect::TypeBuilder<TechQueryPairListCreator>& type);
};

// The trees that can be invested in, by sort order.
class TechTreeQueryPairListCreator : public TechQueryPairListCreator {
public:
    static void Describe(engine::reflect::TypeBuilder<TechTreeQueryPairListCreator>& type);
};

// The technologies already learned, by sort order.
class LearnedTechListCreator : public TechQueryPairListCreator {
public:
    bool NeedProcessThisObject(const Item& item) override;
    static void Describe(engine::reflect::TypeBuilder<LearnedTechListCreator>& type);
};

// A cell of the technology lists: icon, name, a plus while it can be bought,
// and a soft glow behind it while its panel is open.
class TechSetter : public UIQuerryBaseObjectSetter {
public:
    enum class State { CannotAfford = 0, CanAfford = 1, Purchased = 2 };
    static constexpr float animSpeed = 3.5f;
    static KeeperEvent<>& SetterSelected();

    engine::Handle<engine::Image> background;
    engine::Handle<engine::Image> openTechBackground;
    engine::Handle<engine::Image> plusIcon;
    engine::Handle<engine::Image> iconView;
    engine::Handle<engine::Text> techName;
    engine::Color cannotAffordColor{0.55f, 0.57f, 0.6f, 1};
    engine::Color purchasedTextColor{0.85f, 0.72f, 0.38f, 1};
    engine::Color purchasedBacksColor{0.72f, 0.85f, 0.6f, 1};

    void UpdateData(const std::shared_ptr<KeeperItem>& item) override;
    void Selected(bool isSelected) override;
    void SetState(State state);
    State CurrentState() const { return state; }
    const std::string& OwnedId() const { return _currModificationIdWithExclamation; }

    static void Describe(engine::reflect::TypeBuilder<TechSetter>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FadeTo(float alpha);
    void SetOpenAlpha(float alpha);

    std::string _currModificationIdWithExclamation;
    State state = State::CannotAfford;
    uint64_t selectedListener = 0;
    bool listening = false;
    bool fading = false;
    float fadeTarget = 0;
    engine::di::ScopedSignalSubscription languageSubscription;
};

// A cell of the tree list: a building cell whose selected frame always shows.
class TechTreeSetter : public BuildingSetter {
public:
    engine::Handle<OpenTechHintCellButton> openTechButton;

    void FirstTimeShow(bool show) override;

    static void Describe(engine::reflect::TypeBuilder<TechTreeSetter>& type);

protected:
    void OnEnable() override;
};

// Marks a technology object in a scene.
class Tech : public engine::Component {
public:
    static void Describe(engine::reflect::TypeBuilder<Tech>& type);
};

// The detail panel of a tree: progress to its next level, and after every
// investment the tree's permanent reward and, past its next step, a mastery.
class TreeTechHintPanelController : public HintPanelController {
public:
    engine::Handle<engine::Image> ProgressBar;
    engine::Handle<engine::Text> Description;
    engine::Handle<engine::Text> ToNextLevelText;

    void FillData(const std::shared_ptr<Modification>& tree) override;
    void OnBuy() override;

    const std::string& TechTreeType() const { return techTreeType; }
    float CurrentKnowledge() const { return currentKnowledge; }
    // Adds the reward of an investment into tree ("!Military", "!Economy" or
    // "!Science") made with knowledge k; the tree's mastery follows.
    static void AddTreeReward(const std::string& tree, float knowledge);

    static void Describe(engine::reflect::TypeBuilder<TreeTechHintPanelController>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    std::optional<std::vector<std::shared_ptr<Rule>>> RulePostProcess(std::vector<std::shared_ptr<Rule>> rules) override;
    void UpdateSeparatorsLength(engine::Text* /*nameLabel*/) override {}

private:
    std::shared_ptr<Modification> _modification;
    float currentKnowledge = 0;
    std::string techTreeType;
    uint64_t resultListener = 0;
    bool listeningResult = false;
};
