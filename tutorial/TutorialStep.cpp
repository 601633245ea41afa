/*
 * Holds the rows of the tutorial table and walks the rows of one stage. A TutorialStep carries the
 * table's fields and hands out a small face object through which other code reads its id and
 * window name; Of leads from such a face back to the row. A TutorialStage takes shared rows
 * through Add, checks the first one's rule in CheckActivationRule and deals them out through
 * NextStep. The order of the Add calls therefore decides both which rule opens the stage and how
 * its steps follow.
 */
#include "tutorial/TutorialStep.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/NumberParser.h"
#include "framework/rules/RulesKeeper.h"

TutorialStep::TutorialStep() : face(*this) {}

// Written by hand because of face: it holds a reference to its row, and a memberwise copy would
// leave the new row's face pointing at the old row. A field added to the class must be added to
// this list too, or copies and clones silently get its default.
TutorialStep::TutorialStep(const TutorialStep& other)
    : KeeperItem(other),
      StepNumber(other.StepNumber),
      DebugDescription(other.DebugDescription),
      WindowName(other.WindowName),
      HighlightType(other.HighlightType),
      ActionType(other.ActionType),
      HIghlightData(other.HIghlightData),
      ActionData(other.ActionData),
      HighlightSizeX(other.HighlightSizeX),
      HighlightSizeY(other.HighlightSizeY),
      HightlightShape(other.HightlightShape),
      HighlightPivot(other.HighlightPivot),
      KeepHighlightRect(other.KeepHighlightRect),
      Arrow(other.Arrow),
      LocId(other.LocId),
      SimpleSkip(other.SimpleSkip),
      TextPanelAnchor(other.TextPanelAnchor),
      TriggerRuleId(other.TriggerRuleId),
      StartEffectId(other.StartEffectId),
      EndEffectId(other.EndEffectId),
      face(*this) {}

// The cast fails for any other implementation of the interface, which gives null. The pointer is
// the row itself, not a copy, so it lasts only as long as that row.
const TutorialStep* TutorialStep::Of(const Services::ITutorialStep& face) {
    const auto* own = dynamic_cast<const StepFace*>(&face);
    return own ? &own->row : nullptr;
}

engine::Vector2 TutorialStep::GetPivot() const {
    // Works on a copy with the spaces removed, so "0.5, 1" becomes "0.5,1" and splits at index 3
    // into 0.5 and 1. Text without a comma, empty text included, takes the logged exit below.
    std::string text = HighlightPivot;
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    const auto comma = text.find(',');
    if (comma == std::string::npos) {
        engine::Debug::LogError("Wrong pivot param count");
        return {0, 0};
    }
    std::string second = text.substr(comma + 1);
    // Anything from a second comma on is dropped: "0.5,1,7" still gives (0.5, 1).
    if (const auto more = second.find(','); more != std::string::npos) second.resize(more);
    const auto x = engine::text::ParseFloat(text.substr(0, comma));
    const auto y = engine::text::ParseFloat(second);
    // A part that is not a number reads as 0, as the invariant reader gives nothing better.
    return {x.value_or(0.f), y.value_or(0.f)};
}

std::unique_ptr<KeeperItem> TutorialStep::Clone() const { return std::make_unique<TutorialStep>(*this); }

void TutorialStep::Describe(engine::reflect::TypeBuilder<TutorialStep>& type) {
    type.Base<KeeperItem>()
        .Field("StepNumber", &TutorialStep::StepNumber)
        .Field("DebugDescription", &TutorialStep::DebugDescription)
        .Field("WindowName", &TutorialStep::WindowName)
        .Field("HighlightType", &TutorialStep::HighlightType)
        .Field("ActionType", &TutorialStep::ActionType)
        .Field("HIghlightData", &TutorialStep::HIghlightData)
        .Field("ActionData", &TutorialStep::ActionData)
        .Field("HighlightSizeX", &TutorialStep::HighlightSizeX)
        .Field("HighlightSizeY", &TutorialStep::HighlightSizeY)
        .Field("HightlightShape", &TutorialStep::HightlightShape)
        .Field("HighlightPivot", &TutorialStep::HighlightPivot)
        .Field("KeepHighlightRect", &TutorialStep::KeepHighlightRect)
        .Field("Arrow", &TutorialStep::Arrow)
        .Field("LocId", &TutorialStep::LocId)
        .Field("SimpleSkip", &TutorialStep::SimpleSkip)
        .Field("TextPanelAnchor", &TutorialStep::TextPanelAnchor)
        .Field("TriggerRuleId", &TutorialStep::TriggerRuleId)
        .Field("StartEffectId", &TutorialStep::StartEffectId)
        .Field("EndEffectId", &TutorialStep::EndEffectId);
}

TutorialKeeper::TutorialKeeper(Token) {}
TutorialKeeper::~TutorialKeeper() = default;
REGISTER_KEEPER(TutorialKeeper);

void TutorialStage::Add(const std::shared_ptr<TutorialStep>& step) {
    if (!step) return;
    // Compares pointers, not contents: two separate rows with equal fields both get in.
    if (std::find(StageSteps.begin(), StageSteps.end(), step) != StageSteps.end()) return;
    StageSteps.push_back(step);
}

bool TutorialStage::CheckActivationRule() const {
    // An empty stage never activates, which also keeps front() off an empty vector.
    if (StageSteps.empty()) return false;
    const std::string& rule = StageSteps.front()->TriggerRuleId;
    return rule.empty() || RulesKeeper::Instance().CheckAllRules(rule);
}

std::shared_ptr<TutorialStep> TutorialStage::NextStep() {
    // With two steps, the first two calls return them and leave Step at 2; later calls return null
    // and leave the cursor there.
    if (Finished()) return nullptr;
    return StageSteps[Step++];
}
