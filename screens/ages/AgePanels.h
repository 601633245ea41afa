#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "ui/popups/BasePopup.h"

namespace engine {
struct TexturePixels;
namespace reflect {
template <typename T>
class TypeBuilder;
}
}  // namespace engine
class IUiSound;

// Reads the screen at the end of the frame, as the age panels' share buttons do.
class ScreenShare {
public:
    const std::shared_ptr<engine::TexturePixels>& Shot() const { return shot; }
    engine::Routine CaptureAtEndOfFrame();

private:
    std::shared_ptr<engine::TexturePixels> shot;
};

// The panel of a first new age: the age's reward, share and OK.
class ChangeAgePanel : public engine::Component {
public:
    engine::Handle<engine::Text> shareText;
    engine::Handle<engine::Text> okeyText;
    engine::Handle<engine::Text> _rewardCountText;
    engine::Handle<engine::Image> _rewardIcon;
    engine::Handle<engine::Button> shareButton;
    engine::Handle<engine::Button> okeyButton;

    void Construct(std::vector<IUiSound*> sounds);
    void InteractButtons(bool interactable);
    void ShareButtonClicked();
    // The amount of the current age's reward; 0 without a reward row.
    float GetRewardForAgeAdvancement() const;
    const ScreenShare& Share() const { return share; }

    static void Describe(engine::reflect::TypeBuilder<ChangeAgePanel>& type);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    IUiSound* sound = nullptr;
    ScreenShare share;
};

// The panel of a new age after a legacy reset: only OK.
class ChangeAgeAfterPrestigePanel : public engine::Component {
public:
    engine::Handle<engine::Text> okeyText;
    engine::Handle<engine::Button> okeyButton;

    void InteractButtons(bool interactable);

    static void Describe(engine::reflect::TypeBuilder<ChangeAgeAfterPrestigePanel>& type);

protected:
    void OnEnable() override;
};

// The celebration over the town: the sun, then the new age's title fading in.
class ChangeAgeAnimation : public engine::Component {
public:
    static constexpr const char* ageTitlePath = "Icons/Ages/Age Titles/";

    // Raised once the title has faded in.
    engine::UiEvent<> AgeAnimationEndsAction;
    engine::Handle<engine::Image> newAgeTitle;
    // The age's name, fading in with the title (the title picture has no text).
    engine::Handle<engine::Text> newAgeName;

    void StartPlaying();
    // Called by the clip's event at the end of the sun.
    void SunAnimationEnds();
    void Close();
    void OnEnableSetup();
    static void SetAgeImageAlpha(engine::Image* image, float value);
    bool Playing() const { return GetGameObject().ActiveSelf(); }

    static void Describe(engine::reflect::TypeBuilder<ChangeAgeAnimation>& type);

protected:
    void Awake() override;

private:
    engine::Routine FadeInTitle();
    void LookUpParts();
    void SetNameAlpha(float value);

    engine::Handle<engine::Animator> changeAgeAnimator;
    engine::Handle<engine::Image> changeAgeImage;
};

// The large and small new-age popups (the same code): the current age's name and picture.
class AgeAdvancementPopup : public BasePopup {
public:
    engine::Handle<engine::Text> Title;
    engine::Handle<engine::Text> AgeTitle2;
    engine::Handle<engine::Text> CongratulationText;
    engine::Handle<engine::Text> ReachedText;
    engine::Handle<engine::Image> AgeImage;
    engine::Handle<engine::Button> _shareButton;

    void ShareButtonClicked() {}

    static void Describe(engine::reflect::TypeBuilder<AgeAdvancementPopup>& type);

protected:
    void OnCreated() override;
    void OnEnable() override;
};

class AgeAdvancementSmallPopup : public AgeAdvancementPopup {
public:
    static void Describe(engine::reflect::TypeBuilder<AgeAdvancementSmallPopup>& type);
};

// The current age with the kingdom's figures (nothing opens it yet).
class AgePopup : public BasePopup {
public:
    engine::Handle<engine::Text> _techLevel, _territory, _battlesWon, _buildings, _library, _knowledge, _ageName, _resets;
    engine::Handle<engine::Image> _ageImage;

    void FillStats();
    void ShareButtonClicked() {}

    static void Describe(engine::reflect::TypeBuilder<AgePopup>& type);

protected:
    void OnEnable() override;
};
