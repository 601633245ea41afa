#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/panel/IHintPanelServices.h"
#include "ui/popups/InfoPopup.h"
#include "ui/root/IUiSound.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class Modification;

// The rewarded ad that pays for a building boost; the game binds the ads service.
class IBoostAds {
public:
    virtual ~IBoostAds() = default;
    virtual bool Online() const = 0;
    // answer(true) once the ad was watched, answer(false) when none could be shown.
    virtual void ShowBuildingBoostAd(std::function<void(bool)> answer) = 0;
};

// The building boost: offered for 25 s, running for 120 s once taken.
namespace BuildingBoost {
constexpr float diamondPrice = 1;
// |duration - (now - date)| as "mm:ss".
std::string CountLeftTime(int durationSeconds, engine::DateTime date, engine::DateTime now);
// Applies the building's boost row and starts the run. Looked up by id, so an
// answer that comes after its popup closed still gives the boost.
bool Activate(const std::string& rowId);
// One diamond, refused when the stock would go below 0.
bool PayWithDiamond(const std::string& rowId);
}  // namespace BuildingBoost

// The boost strip of a building's detail panel: the offer's countdown, or the run's.
class BoostPanel : public engine::Component, public IBoostStrip {
public:
    engine::Handle<engine::Text> BoostTime;
    engine::Handle<engine::Text> BoostTimeLeft;
    engine::Handle<engine::Text> StartDescription;
    engine::Handle<engine::Text> ActiveDescription;
    engine::Handle<engine::Button> BoostButton;
    engine::Handle<engine::GameObject> StartView;
    engine::Handle<engine::GameObject> AfterView;

    void SetActive(bool active);
    void SetBoostActive(bool active, const std::shared_ptr<Modification>& modification) override;
    bool BoostActive() const { return _boostActive; }

    static void Describe(engine::reflect::TypeBuilder<BoostPanel>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void ShowTimeTexts();
    bool _boostActive = false;
    std::shared_ptr<Modification> _modification;
};

// Asks how to pay for a building boost: a rewarded ad or a diamond.
class BoostEnablePopup : public InfoPopup {
public:
    engine::Handle<engine::Button> yesButton;
    engine::Handle<engine::Button> noButton;
    engine::Handle<engine::Button> _buyButton;
    engine::Handle<engine::Image> _buyButtonImage;
    engine::Handle<engine::Text> skipAdText;
    engine::Handle<engine::GameObject> startView;
    engine::Handle<engine::GameObject> centralPanel;
    engine::Handle<engine::GameObject> waitProgress;
    engine::Handle<engine::GameObject> wrongBoostText;
    engine::Handle<engine::Image> diamondIcon;
    engine::Handle<engine::Text> diamondText;
    std::shared_ptr<engine::Sprite> _canBuySprite;
    std::shared_ptr<engine::Sprite> _cannotBuySprite;

    IBoostAds* Ads = nullptr;
    IUiSound* Sound = nullptr;

    void Construct(std::vector<IBoostAds*> ads, std::vector<IUiSound*> sounds);
    void Setup(const std::shared_ptr<Modification>& modification);
    void YesClicked();
    void NoClicked();
    void DiamondClicked();
    bool DiamondAvailable() const { return _isButtonAvailable; }
    bool Waiting() const;

    static void Describe(engine::reflect::TypeBuilder<BoostEnablePopup>& type);

protected:
    void OnCreated() override;
    void Start() override;
    void PopupUpdate() override;

private:
    void ShowWait();
    void ShowVideoFailure();
    std::string rowId;
    bool _isButtonAvailable = false;
    bool setUp = false;
};

// The offer marks: a cell's big-boost mark shows on the buildings tab too,
// and opening the buildings window clears the tab's. Once; later calls change nothing.
void LinkBoostMarks();
