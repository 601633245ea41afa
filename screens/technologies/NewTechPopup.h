#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/popups/BasePopup.h"

namespace engine {
class Sprite;
class Template;
}  // namespace engine
namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class Modification;
class EffectResult;

// What the popup records of a finished technology; the game binds the profile
// and the leaderboard.
class ITechnologyRecords {
public:
    virtual ~ITechnologyRecords() = default;
    // One more technology opened: returns the new count.
    virtual int CountTechnologyOpened() = 0;
    virtual void ReportTechnologiesOpened(int count) = 0;
};

// One "unlocked" row: the tab's icon and the row's name.
class NewTechUnlockedLabel : public engine::Component {
public:
    engine::Handle<engine::Image> unlockImage;
    engine::Handle<engine::Text> unlockName;

    void Setup(const std::shared_ptr<engine::Sprite>& icon, const std::string& name);

    static void Describe(engine::reflect::TypeBuilder<NewTechUnlockedLabel>& type);

protected:
    void Awake() override;

private:
    engine::Handle<engine::RectTransform> transformComp;
};

// One bonus row: icon, name, amount and a description.
class NewTechBonusLabel : public engine::Component {
public:
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> nameLabel;
    engine::Handle<engine::Text> countLabel;
    engine::Handle<engine::Text> descrLabel;

    // count: a percentage as a number, or a text shown as it is.
    void Setup(const std::shared_ptr<engine::Sprite>& sprite, const std::string& name,
               const std::variant<float, std::string>& count, const std::string& description);

    static void Describe(engine::reflect::TypeBuilder<NewTechBonusLabel>& type);

protected:
    void Awake() override;

private:
    engine::Handle<engine::RectTransform> transformComp;
    engine::Handle<engine::LayoutElement> iconLayoutElement;
};

// Celebrates a finished technology: what it unlocks and the bonuses it gives.
// Closing it counts the technology (when its purchase went through) and lets
// the age change that the purchase held back follow.
class NewTechPopup : public BasePopup {
public:
    static constexpr const char* iconPath = "Icons/Tab icons";
    static constexpr const char* LeaderboardId = "leaderboard_technologies_opened";

    struct UnlockedItem {
        std::string name;
        std::shared_ptr<engine::Sprite> icon;
    };

    engine::Handle<engine::Image> techImage;
    engine::Handle<engine::Text> techTitle;
    engine::Handle<engine::Text> techDescription;
    engine::Handle<engine::RectTransform> unlockParent;
    engine::Handle<engine::RectTransform> bonusParent;
    engine::Handle<engine::GameObject> unlockedTabText;
    engine::Handle<engine::GameObject> preBonusTabText;
    engine::Handle<engine::GameObject> bonusTabText;
    std::shared_ptr<engine::Template> unlockLabelPrefab;
    std::shared_ptr<engine::Template> bonusLabelPrefab;
    engine::Handle<engine::Button> okButton;

    ITechnologyRecords* Records = nullptr;

    void Construct(std::vector<ITechnologyRecords*> records) {
        if (!records.empty()) Records = records.front();
    }
    void SetupPopup(const std::shared_ptr<Modification>& tech);
    // Counts the technology only when the purchase that opened the popup went through.
    void SetCounted(bool counted) { this->counted = counted; }
    void Close() override;

    const std::vector<UnlockedItem>& Unlocks() const { return unlocks; }

    static void Describe(engine::reflect::TypeBuilder<NewTechPopup>& type);

protected:
    void OnCreated() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowUnlocks(const std::vector<std::shared_ptr<Modification>>& unlocked);
    void ShowBonuses(const std::shared_ptr<Modification>& owned, const Modification& tech);
    void ActivateTabText();
    void AddNewBonusItem(const EffectResult& result);
    void AddAdditionalBonusItem(const std::string& line);
    NewTechBonusLabel* NewBonusRow();
    // The age change a technology's purchase held back follows the popup.
    static void ReleaseHeldBackAge();

    std::vector<UnlockedItem> unlocks;
    bool counted = false;
    bool setUp = false;
    bool countedOnce = false;
};
