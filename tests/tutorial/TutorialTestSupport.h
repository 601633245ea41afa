/*
 * Builds tutorial rows, clears the tutorial's shared state and records the events it raises as
 * short text lines. A test resets first, adds its rows, calls Init on the tutorial and then
 * creates the log, which hears only what is raised after that. Comparing the taken lines with a
 * list checks both which events came and their order.
 */
#pragma once

// Small tutorial tables over the list fixture's keepers, on its manual clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/effects/Effect.h"
#include "framework/rules/Rule.h"
#include "tests/ui/lists/ListFixture.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialOverlay.h"
#include "tutorial/TutorialStep.h"

namespace tutorial_test {

// The returned pointer is the one the keeper holds. Empty defaults leave a part out: with no
// trigger the stage may start at any check, and with no action the step cannot be carried out.
inline std::shared_ptr<TutorialStep> AddStep(const std::string& stage, float number, const std::string& action = "",
                                            const std::string& actionData = "", const std::string& trigger = "",
                                            const std::string& startEffect = "", const std::string& endEffect = "") {
    auto step = std::make_shared<TutorialStep>();
    step->Id = stage;
    step->StepNumber = number;
    step->ActionType = action;
    step->ActionData = actionData;
    step->TriggerRuleId = trigger;
    step->StartEffectId = startEffect;
    step->EndEffectId = endEffect;
    TutorialKeeper::Instance().Add(step);
    return step;
}

// Clears what would outlive a test: the running stages, the rows and the overlay's kept highlight.
// Inventory counts are not touched.
inline void ResetTutorialState() {
    Tutorial::ResetInstance();
    TutorialKeeper::ResetInstance();
    TutorialOverlay::ResetKeptHighlight();
}

// What the tutorial raised, in order: "start <stage> <n>", "end <stage> <n>" or "end -", "stage".
class EventLog {
public:
    // The callbacks capture this, so the log has to stay where it was built.
    explicit EventLog(Tutorial& tutorial) {
        started = tutorial.StepStarted().Subscribe([this](const Services::ITutorialStep* step) {
            const TutorialStep* row = step ? TutorialStep::Of(*step) : nullptr;
            // The number is a float; the cast makes 23 read as "23" instead of "23.000000".
            lines.push_back("start " + (row ? row->Id + " " + std::to_string(static_cast<int>(row->StepNumber)) : "-"));
        });
        finished = tutorial.StageFinished().Subscribe([this](const Services::ITutorialStep* step) {
            const TutorialStep* row = step ? TutorialStep::Of(*step) : nullptr;
            lines.push_back("end " + (row ? row->Id + " " + std::to_string(static_cast<int>(row->StepNumber)) : "-"));
        });
        stageListener = tutorial.StageStarted.AddListener([this] { lines.push_back("stage"); });
    }
    ~EventLog() {
        started.Dispose();
        finished.Dispose();
    }
    // Empties the log as it returns it, so the next call holds only what was raised in between.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;

private:
    engine::Subscription started;
    engine::Subscription finished;
    uint64_t stageListener = 0;
};

}  // namespace tutorial_test
