/*
 * Lets callers run with no tutorial, overlay or canvas: calls log a line or do nothing.
 */
#include "framework/services/TutorialStandIns.h"

#include "engine/core/Debug.h"

namespace Services {

void StandInTutorial::Init() { engine::Debug::Log("[Tutorial] no tutorial in this build: Init does nothing"); }

void StandInTutorial::CheckTutorialStage() {
    engine::Debug::Log("[Tutorial] no tutorial in this build: no stage to check");
}

// Null is an answer callers must expect; App::ShowOverlay checks for it before it sets a step.
ITutorialOverlay* StandInOverlayControl::ShowTutorialOverlay() {
    engine::Debug::Log("[Tutorial] no overlay in this build");
    return nullptr;
}

}  // namespace Services

namespace View {

void StandInWhiteOutCanvas::StartFading() { engine::Debug::Log("[WhiteOutCanvas] no canvas to fade"); }

void StandInWhiteOutCanvas::CloseFading() {}

}  // namespace View
