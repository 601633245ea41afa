#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/Subject.h"
#include "framework/keepers/KeeperEvent.h"
#include "framework/services/ITutorial.h"
#include "framework/singletons/PlainSingleton.h"
#include "tutorial/TutorialActions.h"
#include "tutorial/TutorialStep.h"

// The data-driven tutorial: stages of steps from the tutorial table, started
// by their trigger rules, advanced when the running step's action is done.
// App turns its events into window changes, the overlay and analytics.
class Tutorial final : public PlainSingleton<Tutorial>, public Services::ITutorial {
public:
    static constexpr const char* RestartId = "!restart";
    static constexpr const char* BuildingStage = "building_tutorial";
    static constexpr const char* ExpeditionStage = "expedition_tutorial";
    static constexpr const char* AgeAdvancementStage = "age_advancement_tutorial_2";
    // How long after the building stage's step 8 ended the next stage is looked for.
    static constexpr double BuildingStepCheckDelay = 0.1;

    KeeperEvent<> StageStarted;
    KeeperEvent<> FirstBattleBegin;

    // Groups the table into stages. Running it again adds only steps and
    // stages it has not seen, and never a second inventory listener.
    void Init() override;
    // Ends finished stages whose trigger passes and starts the first
    // unfinished one; nothing while a stage runs, after a legacy reset or
    // while the tutorial is disabled.
    void CheckTutorialStage() override;
    void Update() override;
    // Ends the active step (its end effect) and starts the next one.
    void NextStageStep();
    // Moves the active stage back by one step and leaves it.
    void TutorialSkip();
    // For a step the overlay cannot point at: ends it as if done, when it is
    // still the active one and its action needs a tap on the interface.
    bool EndUnreachableStep(const TutorialStep& step);

    engine::Observable<const Services::ITutorialStep*> StepStarted() const override { return stepStarted.AsObservable(); }
    engine::Observable<const Services::ITutorialStep*> StageFinished() const override {
        return stageFinished.AsObservable();
    }
    const Services::ITutorialStep* ActiveStep() const override { return _activeStep ? &_activeStep->Face() : nullptr; }
    const std::shared_ptr<TutorialStep>& ActiveRow() const { return _activeStep; }
    TutorialAction* ActiveAction() const { return _activeAction.get(); }
    bool DisableTutorial() const { return disableTutorial; }
    void SetDisableTutorial(bool value) { disableTutorial = value; }

    const std::vector<std::shared_ptr<TutorialStage>>& Stages() const { return _tutorialStages; }
    TutorialStage* GetStage(const std::string& id) const;

    ~Tutorial() override;

private:
    void ApplyStepEffect(const std::string& effectId, bool isEnd);
    void RunStepHooks(const TutorialStep* next);
    void Clear();
    void OnItemAdded(const std::shared_ptr<KeeperItem>& item);

    std::vector<std::shared_ptr<TutorialStage>> _tutorialStages;
    std::shared_ptr<TutorialStage> _activeStage;
    std::unique_ptr<TutorialAction> _activeAction;
    std::shared_ptr<TutorialStep> _activeStep;
    std::map<std::string, std::shared_ptr<TutorialStage>> _stages;

    engine::Subject<const Services::ITutorialStep*> stepStarted;
    engine::Subject<const Services::ITutorialStep*> stageFinished;
    // The inventory's listener outlives a tutorial dropped in tests.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool listening = false;
    std::optional<double> checkStageAt;
};
