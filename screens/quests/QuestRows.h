#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/quests/QuestList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "ui/lists/UIPresenter.h"
#include "ui/lists/UIQuerryBaseObjectSetter.h"
#include "ui/lists/UIQueryListCreator.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class QuestSetter;
class QuestListCreator;

// How far a quest is: the count of what it asks for, and the count needed.
struct QuestProgress {
    float Current = 0;
    float Needed = 0;
};
// The quest's requirement is its first effect that is not a payment.
QuestProgress ProgressOf(const Modification& quest);

// The left half of a quest row: the quest's icon and its progress.
class QuestLeftSide : public engine::Component {
public:
    engine::Handle<engine::Image> iconImage;
    engine::Handle<engine::Image> completeQuestImage;
    engine::Handle<engine::Text> completeQuestText;
    engine::Handle<engine::Image> processQuestImage;
    engine::Handle<engine::Text> processQuestText;
    engine::Handle<engine::GameObject> upperCloud;
    engine::Handle<engine::GameObject> firtsTimeAnimation;

    void SetupQuestComplete(float currValue, float neededValue);
    void SetupQuestInProgress(float currValue, float neededValue);
    void SetupQuestIcon(const std::string& iconId);
    void SetupQuestUpperPart(bool isReadyToUse);
    void HideFirstTime();
    void ShowCloseUpperCloud(bool isShow);

    static void Describe(engine::reflect::TypeBuilder<QuestLeftSide>& type);
};

// The expanded half that one quest row at a time shows: what the quest asks,
// what it pays, and the claim button.
class QuestRightSide : public engine::Component {
public:
    static constexpr float textLineHeight = 20;
    // Any claim button press, for the tutorial.
    static engine::UiEvent<>& OnClaimButtonPressed();

    bool IsResourceReward = false;
    int32_t RewardResourceAmount = 0;
    std::string RewardResourceImage;

    engine::Handle<engine::Text> claimButtonText;
    engine::Handle<engine::Text> descriptionText;
    engine::Handle<engine::GameObject> rewardPanel;
    engine::Handle<engine::Text> rewardText;
    engine::Handle<engine::Image> rewardIcon;
    engine::Handle<engine::Image> claimButtonImage;
    engine::Handle<engine::Button> claimButton;
    engine::Handle<engine::Image> centerPartBack;
    std::shared_ptr<engine::Sprite> completeButtonBack;
    std::shared_ptr<engine::Sprite> processButtonBack;

    // Keeps its anchored x; y is the row's top edge in the column.
    void SetPosition(float rowY);
    void SetQuestSetter(QuestSetter* setter);
    QuestSetter* CurrentQuestSetter() const;
    engine::RectTransform* GetClaimTransform() const;
    void SetupTexts(const std::string& descrText, const std::string& modifId);
    void SetupQuestComplete();
    void SetupQuestInProgress(float currValue, float neededValue);
    void ClaimButtonPressed();

    static void Describe(engine::reflect::TypeBuilder<QuestRightSide>& type);

protected:
    void Awake() override;

private:
    engine::Handle<engine::Component> currentQuestSetter;
};

// One quest row. A tap opens the shared right half beside it (or closes it
// when it already shows this row); the claim pays the quest and removes the row.
class QuestSetter : public UIQuerryBaseObjectSetter {
public:
    static engine::UiEvent<>& OnQuestSetterTapped();

    engine::Handle<QuestLeftSide> leftSide;
    engine::Handle<engine::Button> rowButton;
    // The shared right half; given by the list.
    engine::Handle<QuestRightSide> RightSide;
    QuestListCreator* List = nullptr;
    // Run with the row when it is removed.
    std::function<void(QuestSetter&)> OnDestroyCommand;

    void UpdateData(const std::shared_ptr<KeeperItem>& item) override;
    void SelfDestroy() override;
    void Tapped();
    void ClaimButtonPressed();
    bool IsReadyToUse() const { return readyToUse; }
    // Fills the right half from this row.
    void FillRightSide();

    static void Describe(engine::reflect::TypeBuilder<QuestSetter>& type);

protected:
    void Awake() override;

private:
    bool readyToUse = false;
};

// The home window's quest rows: which quests, their order and limit come
// from the quest list model; the cells follow its entries.
class QuestListCreator : public UIQueryListCreator {
public:
    engine::Handle<QuestRightSide> rightSide;
    IQuestFeedback* Feedback = nullptr;

    void Construct(std::vector<IQuestFeedback*> feedback) { Feedback = feedback.empty() ? nullptr : feedback.front(); }

    void ProcessQueryResult(const UIQueryResult& result, UIPresenter* initiator) override;
    using UIQueryListCreator::ProcessQueryResult;
    // Every quest of the table, refreshed.
    void Refresh();
    // From a row's claim: true when the quest paid out.
    bool Claim(QuestSetter& row);
    const QuestList& Model() const { return model; }

    static void Describe(engine::reflect::TypeBuilder<QuestListCreator>& type);

protected:
    void PostProcessCreatedItems(Setters& current) override;

private:
    void ShowEntries(UIPresenter* initiator);
    QuestList model;
};
