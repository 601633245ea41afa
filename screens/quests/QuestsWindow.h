#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"
#include "framework/session/IAges.h"
#include "framework/session/INavigationPanel.h"
#include "screens/ages/AgePanels.h"
#include "screens/quests/QuestRows.h"
#include "ui/animations/UiAnimations.h"
#include "ui/windows/ModificationWindowBehaviour.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class IUiSound;

// The two profile flags the home window reads and clears.
class IHomeProfile {
public:
    virtual ~IHomeProfile() = default;
    // A legacy was gained without a reset since the window last looked.
    virtual bool PrestigeGained() const = 0;
    virtual void SetPrestigeGained(bool value) = 0;
    // The old man is walking in.
    virtual bool StartIntro() const = 0;
    virtual void SetStartIntro(bool value) = 0;
};

// The old man who walks into the town on a new game; his animation calls both.
class Intro_OldMan : public engine::Component {
public:
    static engine::UiEvent<>& OldManStartTalking();
    static engine::UiEvent<>& OldManStartWalking();

    IHomeProfile* Profile = nullptr;

    void Construct(std::vector<IHomeProfile*> profiles) { Profile = profiles.empty() ? nullptr : profiles.front(); }
    void StartWalking();
    void StartTalking();

    static void Describe(engine::reflect::TypeBuilder<Intro_OldMan>& type);
};

// The home window: the town, whose buildings appear by rule as the kingdom
// grows, the quest rows, and the button that hides the interface.
class QuestsWindow : public ModificationWindowBehaviour {
public:
    static constexpr const char* onRule = "ON";
    static constexpr const char* offRule = "OFF";
    static constexpr const char* usualAspect = "_usual";
    static constexpr const char* usualNoShiftAspect = "_usualNotShifted";

    engine::Handle<engine::RectTransform> imagesRoot;
    engine::Handle<engine::RectTransform> prestigeImagesRoot;
    engine::Handle<engine::RectTransform> viewRoot;
    engine::Handle<engine::RectTransform> townTransform;
    engine::Handle<engine::GameObject> navigationRoot;
    engine::Handle<engine::GameObject> topBarRoot;
    engine::Handle<engine::Button> statisticsButton;
    engine::Handle<engine::Button> showHideButton;
    engine::Handle<engine::GameObject> questsWindow;
    engine::Handle<engine::GameObject> statisticsWindow;
    engine::Handle<Intro_OldMan> intro_OldMan;
    engine::Handle<engine::GameObject> chestButton;
    engine::Handle<engine::GameObject> specialChestButton;
    engine::Handle<QuestListCreator> questList;
    // The new-age celebration: its panels and the animation over the town.
    engine::Handle<ChangeAgePanel> changeAgePanel;
    engine::Handle<ChangeAgeAfterPrestigePanel> changeAgeAfterPrestigePanel;
    engine::Handle<ChangeAgeAnimation> changeAgeAnimation;
    // Where the first age's diamonds fly from; the first panel's OK when not set.
    engine::Handle<engine::RectTransform> claimAgeButton;

    bool isShowing = false;
    bool useUsusalAspect = false;

    IHomeProfile* Profile = nullptr;
    IUiSound* Sound = nullptr;
    Session::INavigationPanel* Navigation = nullptr;
    Session::IAges* Ages = nullptr;

    void Construct(engine::di::SignalBus& signalBus, std::vector<IHomeProfile*> profiles, std::vector<IUiSound*> sounds,
                   std::vector<Session::INavigationPanel*> navigation, std::vector<Session::IAges*> ages);

    std::string GetTextId() const override { return "quests_info"; }

    void OnShowHideButtonClicked();
    void OnStatsButtonClicked();
    void OnStatsOkayButtonClicked();
    // A new age: the first kind before any legacy reset, the plain one after.
    void ShowAgeChange(bool afterPrestige);
    void OnAgePanelOkay();
    void CleanQuestSetters();
    void UpdateWindow();
    // Frames the town for the current age: the age's rule names the frame.
    void UpdateViewSize();

    const std::map<std::string, engine::Handle<engine::Image>>& BuildingsImages() const { return buildingsImagesToShow; }

    // The frame layout tables, by frame name.
    static const std::map<std::string, float>& ScaleDict();
    static const std::map<std::string, float>& AnchorXDict();
    static const std::map<std::string, float>& AnchorYMinDict();
    static const std::map<std::string, float>& AnchorYMaxDict();

    static void Describe(engine::reflect::TypeBuilder<QuestsWindow>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void CollectImages();
    static void ApplyImageRules(std::map<std::string, engine::Handle<engine::Image>>& images);
    void ResetBuildingImages();
    void CheckOldMan();
    void SetQuestListShown(bool show);
    void SetInterfaceShown(bool show);
    void SetCornerButtonsInteractable(bool interactable);
    void ClaimFirstAge();
    void PlayClick();

    std::map<std::string, engine::Handle<engine::Image>> buildingsImagesToShow;
    std::map<std::string, engine::Handle<engine::Image>> prestigeImagesToShow;
    std::map<std::string, engine::Handle<AnimationRandomiser>> imagesWithAnimator;
    bool collected = false;
    float sinceRules = 0;
    std::vector<uint64_t> appListeners;
    uint64_t talkingListener = 0;
    uint64_t walkingListener = 0;
    std::vector<uint64_t> ageListeners;
    uint64_t ageAnimationListener = 0;
};
