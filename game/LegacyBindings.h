/*
 * Declares the object through which the legacy code reaches the running session, so that code
 * depends on ILegacySession alone. Construct has to run first for the calls that use the panel or
 * the tutorial to have an effect.
 */
#pragma once

#include <string>

#include "economy/legacy/ExploreNewContinent.h"

namespace Session {
class INavigationPanel;
}
namespace Services {
class ITutorial;
}

namespace Game {

// The legacy reset's reach into the tab bar, the tutorial, App and the profile.
class LegacySessionAdapter final : public ILegacySession {
public:
    void Construct(Session::INavigationPanel& navigationPanel, Services::ITutorial& tutorial);
    void UpdateActiveTabs() override;
    void PrestigeResetButtons() override;
    void MoveToQuestWindow() override;
    void PlayPrestigeSound() override;
    void DisableTutorial() override;
    void VeryLateInit() override;
    void CheckQuestWindow() override;
    void SetPrestigeGained() override;
    void AddHCPurchaseEvent(const std::string& type, float amount) override;

private:
    // Neither pointer is owned, and both are null until Construct.
    Session::INavigationPanel* navigationPanel = nullptr;
    Services::ITutorial* tutorial = nullptr;
};

}  // namespace Game
