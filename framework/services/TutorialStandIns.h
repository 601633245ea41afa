#pragma once

#include "engine/rx/Subject.h"
#include "framework/services/IOverlayControl.h"
#include "framework/services/ITutorial.h"
#include "framework/services/IWhiteOutCanvas.h"

namespace Services {

// Until the tutorial exists: no stages, no active step; the start-up calls are logged.
class StandInTutorial : public ITutorial {
public:
    void Init() override;
    void CheckTutorialStage() override;
    void Update() override {}
    engine::Observable<const ITutorialStep*> StepStarted() const override { return stepStarted.AsObservable(); }
    engine::Observable<const ITutorialStep*> StageFinished() const override { return stageFinished.AsObservable(); }
    const ITutorialStep* ActiveStep() const override { return nullptr; }

private:
    engine::Subject<const ITutorialStep*> stepStarted;
    engine::Subject<const ITutorialStep*> stageFinished;
};

// Until the overlay exists: nothing is shown.
class StandInOverlayControl : public IOverlayControl {
public:
    ITutorialOverlay* ShowTutorialOverlay() override;
    void HideOverlay() override {}
};

}  // namespace Services

namespace View {

// Until the UI layer builds the canvas from its template: nothing to fade.
class StandInWhiteOutCanvas : public IWhiteOutCanvas {
public:
    void StartFading() override;
    void CloseFading() override;
};

}  // namespace View
