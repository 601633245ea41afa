#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Math.h"
#include "framework/keepers/Keeper.h"
#include "framework/keepers/KeeperItem.h"
#include "framework/services/ITutorial.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// One step of the tutorial table; the steps of a stage share its id.
class TutorialStep final : public KeeperItem {
public:
    float StepNumber = 0;
    std::string DebugDescription;
    std::string WindowName;
    std::string HighlightType;
    std::string ActionType;
    std::string HIghlightData;
    std::string ActionData;
    float HighlightSizeX = 1;
    float HighlightSizeY = 1;
    std::string HightlightShape;
    std::string HighlightPivot;
    bool KeepHighlightRect = false;
    std::string Arrow;
    std::string LocId;
    bool SimpleSkip = false;
    std::string TextPanelAnchor;
    std::string TriggerRuleId;
    std::string StartEffectId;
    std::string EndEffectId;

    TutorialStep();
    TutorialStep(const TutorialStep& other);
    TutorialStep& operator=(const TutorialStep&) = delete;

    // The two numbers of HighlightPivot; (0, 0), logged, when it holds fewer.
    engine::Vector2 GetPivot() const;

    // What App and the combat read of the step.
    const Services::ITutorialStep& Face() const { return face; }
    // The row behind a face this class handed out; null for any other step.
    static const TutorialStep* Of(const Services::ITutorialStep& face);

    std::unique_ptr<KeeperItem> Clone() const override;
    static void Describe(engine::reflect::TypeBuilder<TutorialStep>& type);

private:
    // The row's Id field and the interface's Id() cannot share one class.
    class StepFace final : public Services::ITutorialStep {
    public:
        explicit StepFace(const TutorialStep& row) : row(row) {}
        const std::string& Id() const override { return row.Id; }
        const std::string& WindowName() const override { return row.WindowName; }
        const TutorialStep& row;
    };
    StepFace face;
};

class TutorialKeeper final : public Keeper<TutorialKeeper, TutorialStep> {
public:
    explicit TutorialKeeper(Token);
    ~TutorialKeeper() override;
    std::string DebugDescription;
};

// The steps of one stage in table order, and the cursor of the next one.
class TutorialStage {
public:
    std::vector<std::shared_ptr<TutorialStep>> StageSteps;
    int Step = 0;

    // A step already in the stage is not added again.
    void Add(const std::shared_ptr<TutorialStep>& step);
    // The first step's trigger rule; an empty id passes.
    bool CheckActivationRule() const;
    // The step at the cursor, which moves on; null once finished.
    std::shared_ptr<TutorialStep> NextStep();
    bool Finished() const { return Step >= static_cast<int>(StageSteps.size()); }
};
