/*
 * Runs the tutorial's stages one at a time. Init groups the table rows into stages and listens for
 * added inventory items; such an item, or the delayed check in Update, leads to
 * CheckTutorialStage, which may start a stage. From then on Update polls the active action, and
 * NextStageStep moves from step to step until the stage has none left. The active stage, step and
 * action are the shared state: the stage is set first, and Clear drops all three together.
 */
#include "tutorial/Tutorial.h"

#include <algorithm>

#include "economy/inventory/InventoryBridge.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "framework/effects/EffectsKeeper.h"
#include "engine/text/NumberFormatter.h"
#include "tutorial/TutorialOverlay.h"
#include "tutorial/TutorialScene.h"
#include "ui/navigation/NavigationPanel.h"

namespace {

void LogError(const std::string& what) { engine::Debug::LogError("[Tutorial] " + what); }

float CountOf(const std::string& id) { return InventoryBridge::Instance().GetCountOf(id); }

}  // namespace

// The inventory's listener holds its own copy of the alive pointer, so it can still read the flag
// after this object is gone and then does nothing.
Tutorial::~Tutorial() {
    // At process exit the events the action and this listen to may already be
    // gone: let the last action go without unsubscribing.
    (void)_activeAction.release();
    *alive = false;
}

void Tutorial::Init() {
    engine::Debug::Log("[Tutorial] Init: " + std::to_string(TutorialKeeper::Instance().Count()) + " steps");
    for (const auto& step : TutorialKeeper::Instance()) {
        if (!step) continue;
        // For a new id the lookup inserts an empty pointer; filling it through the reference
        // stores the same stage in the map and in the list.
        std::shared_ptr<TutorialStage>& stage = _stages[step->Id];
        if (!stage) {
            stage = std::make_shared<TutorialStage>();
            // The list keeps the order in which ids first appear in the table, and that order
            // decides which stage is tried first.
            _tutorialStages.push_back(stage);
        }
        stage->Add(step);
    }
    if (listening) return;
    listening = true;
    InventoryBridge::Instance().OnAddItem().AddListener(
        [this, alive = alive](const std::shared_ptr<KeeperItem>& item) {
            if (*alive) OnItemAdded(item);
        });
}

void Tutorial::OnItemAdded(const std::shared_ptr<KeeperItem>& item) {
    if (item) CheckTutorialStage();
}

TutorialStage* Tutorial::GetStage(const std::string& id) const {
    auto it = _stages.find(id);
    return it == _stages.end() ? nullptr : it->second.get();
}

void Tutorial::CheckTutorialStage() {
    // A stage started after a legacy reset would open its window with no overlay and never move on.
    if (disableTutorial || CountOf(RestartId) > 0) return;
    // The visit may end stages and start one; the list itself does not change.
    const auto stages = _tutorialStages;
    for (const auto& stage : stages) {
        if (_activeStage) break;
        if (!stage->CheckActivationRule()) continue;
        // Set before the event and the first step: if either leads to an added item, the nested
        // check sees a running stage and stops.
        _activeStage = stage;
        engine::Debug::Log("[Tutorial] stage " + stage->StageSteps.front()->Id + " started");
        StageStarted.Invoke(LogError);
        NextStageStep();
    }
}

void Tutorial::Update() {
    if (checkStageAt && engine::Time::TimeSinceStartup() >= *checkStageAt) {
        // Cleared before the check, so a time set during it would not be lost.
        checkStageAt.reset();
        CheckTutorialStage();
    }
    if (_activeAction) {
        // While the tutorial is disabled the action is not even polled, so the step stays where it
        // is.
        if (!disableTutorial && _activeAction->CheckTutorialAction() && _activeStage) NextStageStep();
        return;
    }
    // This copy keeps the step alive while subscribers use the pointer to its face. They must
    // accept null, which is sent when no step was active.
    const std::shared_ptr<TutorialStep> finished = _activeStep;
    Clear();
    stageFinished.OnNext(finished ? &finished->Face() : nullptr);
}

void Tutorial::NextStageStep() {
    // The end effect runs while the old step is still the active one, because ApplyStepEffect
    // reads its id and number.
    if (_activeStep) ApplyStepEffect(_activeStep->EndEffectId, true);
    std::shared_ptr<TutorialStep> next = _activeStage ? _activeStage->NextStep() : nullptr;
    RunStepHooks(next.get());
    if (next) {
        _activeStep = next;
        ApplyStepEffect(next->StartEffectId, false);
        // An empty or unknown action type gives no action here, and the next Update then ends the
        // whole stage.
        _activeAction = TutorialAction::Make(next->ActionType, next->ActionData);
        engine::Debug::Log("[Tutorial] " + next->Id + " step " + engine::text::ToString(next->StepNumber) + " started");
        stepStarted.OnNext(&next->Face());
        return;
    }
    const std::shared_ptr<TutorialStep> finished = _activeStep;
    Clear();
    if (finished) engine::Debug::Log("[Tutorial] stage " + finished->Id + " finished");
    stageFinished.OnNext(finished ? &finished->Face() : nullptr);
}

void Tutorial::TutorialSkip() {
    if (!_activeStage) return;
    // Goes back one step but never below zero: 3 becomes 2, and 0 stays 0.
    _activeStage->Step = std::max(0, _activeStage->Step - 1);
    if (OverlayControl* overlays = TutorialScene::Overlays()) overlays->HideOverlay();
    Clear();
}

bool Tutorial::EndUnreachableStep(const TutorialStep& step) {
    // Compared by address, so a late call about a step that is no longer active changes nothing.
    if (!_activeStep || _activeStep.get() != &step || !_activeAction || !_activeStage) return false;
    if (!_activeAction->NeedsInterfaceTap()) return false;
    engine::Debug::LogWarning("[Tutorial] " + step.Id + " step " + engine::text::ToString(step.StepNumber) +
                              ": nothing to point at for \"" + step.HighlightType + " " + step.HIghlightData +
                              "\"; the step ends so the game is not locked");
    NextStageStep();
    return true;
}

void Tutorial::ApplyStepEffect(const std::string& effectId, bool isEnd) {
    if (effectId.empty()) return;
    const auto effect = EffectsKeeper::Instance().GetById(effectId);
    if (!effect) return;
    EffectsKeeper::Instance().TryUseEffect(effect, true);
    if (!isEnd || !_activeStep) return;
    // Reached only when the step's end effect was found. If it ends at 20.0 seconds, Update looks
    // for a new stage from 20.1 on.
    if (_activeStep->Id == BuildingStage && _activeStep->StepNumber == 8.0f)
        checkStageAt = engine::Time::TimeSinceStartup() + BuildingStepCheckDelay;
}

void Tutorial::RunStepHooks(const TutorialStep* next) {
    if (!next) return;
    // Whole numbers this small are exact in a float, so comparing with == is reliable.
    if (next->Id == ExpeditionStage && next->StepNumber == 23.0f) {
        if (NavigationPanel* panel = TutorialScene::Navigation()) panel->MoveToMilitaryWindow();
        if (CountOf("morale") < 1) InventoryBridge::Instance().AddToInventory("morale", 1, nullptr);
    } else if (next->Id == ExpeditionStage && next->StepNumber == 24.0f) {
        FirstBattleBegin.Invoke(LogError);
    } else if (next->Id == AgeAdvancementStage && next->StepNumber == 10.0f) {
        // The item goes in before the panel refreshes, so that the refresh can take it into
        // account.
        InventoryBridge::Instance().AddToInventory("!Store_tab", 1, nullptr);
        if (NavigationPanel* panel = TutorialScene::Navigation()) panel->UpdateActiveTabs();
    }
}

// The stage remains in the list with its Step counter; destroying the action also ends its
// subscriptions.
void Tutorial::Clear() {
    _activeStage.reset();
    _activeAction.reset();
    _activeStep.reset();
}
