#pragma once

#include <memory>
#include <string>

#include "framework/keepers/KeeperEvent.h"

// What completes a tutorial step. Made by class name from the step's
// ActionType, then given the step's ActionData.
class TutorialAction {
public:
    virtual ~TutorialAction() = default;

    std::string Data;

    // True once the step is done.
    virtual bool CheckTutorialAction() = 0;
    // Whether the player can only do it by tapping the interface: with the
    // whole screen dimmed such a step could never complete.
    virtual bool NeedsInterfaceTap() const { return true; }

    // The action of that class with data; null for an empty or unknown name
    // (only the tutorial actions' own registry is searched).
    static std::unique_ptr<TutorialAction> Make(const std::string& className, const std::string& data);
    static bool IsKnown(const std::string& className);

protected:
    // Runs once Data is set; actions that listen start here.
    virtual void Started() {}
};

class BuyModificationAction final : public TutorialAction {
public:
    ~BuyModificationAction() override;
    bool CheckTutorialAction() override { return _bought; }

protected:
    void Started() override;

private:
    void StopListening();
    bool _bought = false;
    KeeperEvent<>::ListenerId listener = 0;
};

class ClickModificationAction final : public TutorialAction {
public:
    bool CheckTutorialAction() override;
};

class ClosePopupAction final : public TutorialAction {
public:
    bool CheckTutorialAction() override;
};

class ExpeditionStartAction final : public TutorialAction {
public:
    bool CheckTutorialAction() override;
};

class SkipAction final : public TutorialAction {
public:
    bool CheckTutorialAction() override;
    bool NeedsInterfaceTap() const override { return false; }
};

class TabSelectionAction final : public TutorialAction {
public:
    bool CheckTutorialAction() override;
};

class TappedAction final : public TutorialAction {
public:
    ~TappedAction() override;
    bool CheckTutorialAction() override;

    bool isTappedQuest = false;
    bool isTappedClaim = false;
    std::string currentTap;

protected:
    void Started() override;

private:
    uint64_t questListener = 0;
    uint64_t claimListener = 0;
};
