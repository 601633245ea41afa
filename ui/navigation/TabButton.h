#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "framework/keepers/KeeperEvent.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
#include "ui/navigation/NavigationButtonView.h"

// The building boost offer as the hint cells and the buildings window raise it.
struct BoostMarkEvents {
    // A hint cell shows (true) or hides (false) its big boost animation.
    static KeeperEvent<bool>& SetBigBoostAnim();
    // The buildings window was shown.
    static KeeperEvent<>& HideBigBoostAnim();
};

// The rule side of one tab: visible while its tab modification's activation
// rule passes, with the unlock effect the first time in a run.
class TabButton final : public engine::Component {
public:
    static constexpr const char* BuildingsTabId = "!Buildings_tab";

    std::string TabId;
    bool isShowBoost = false;

    // Shared by every tab for the run: the ids whose unlock effect has played.
    static std::vector<std::string>& AlreadyUnlockedTabs();

    // Taken from the same object; a tab may be asked before it ever woke.
    NavigationButtonView* View() const;
    void CheckActivationRule();
    void HideNavigationButton();
    void OnSetBigBoostAnim(bool isShow);
    void OnCloseCreatedBoost();
    void OnCreateNewBoost();

    static void Describe(engine::reflect::TypeBuilder<TabButton>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsBuildingsTab() const { return TabId == BuildingsTabId; }
    void Attach();
    void Detach();

    mutable engine::Handle<NavigationButtonView> _view;
    KeeperEvent<bool>::ListenerId boostListener = 0;
    KeeperEvent<>::ListenerId hideListener = 0;
};
