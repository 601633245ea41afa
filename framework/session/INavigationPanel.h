#pragma once

#include <string>
#include <vector>

namespace Session {

// The tab bar.
class INavigationPanel {
public:
    virtual ~INavigationPanel() = default;
    // Re-tests every tab button's activation rule.
    virtual void UpdateActiveTabs() = 0;
    // Shows each main window once so that all are created and registered.
    virtual void Init() = 0;
    // Shows the quest window and selects its tab, closing open popups.
    virtual void MoveToQuestWindow() = 0;
};

// The tab buttons' shared list of tabs whose unlock effect must not play again.
class ITabButtons {
public:
    virtual ~ITabButtons() = default;
    virtual std::vector<std::string>& AlreadyUnlockedTabs() = 0;
};

class ITopBar {
public:
    virtual ~ITopBar() = default;
    // Builds and refreshes its views and subscribes to their changes.
    virtual void Init() = 0;
};

}  // namespace Session
