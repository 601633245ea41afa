#pragma once

#include <string>

#include "engine/rx/Observable.h"

namespace Services {

// What the core reads of a tutorial step (a row of the tutorial keeper).
class ITutorialStep {
public:
    virtual ~ITutorialStep() = default;
    virtual const std::string& Id() const = 0;
    // The class name of the main window the step needs.
    virtual const std::string& WindowName() const = 0;
};

// The tutorial as App drives it. The tutorial owns its steps: a step handed
// out is valid until the tutorial moves on.
class ITutorial {
public:
    virtual ~ITutorial() = default;

    // Builds the stages from the tutorial keeper's rows.
    virtual void Init() = 0;
    // Activates the first stage whose trigger rule passes.
    virtual void CheckTutorialStage() = 0;
    // One frame: advances when the active step's action is done.
    virtual void Update() = 0;

    virtual engine::Observable<const ITutorialStep*> StepStarted() const = 0;
    // The step may be missing (null).
    virtual engine::Observable<const ITutorialStep*> StageFinished() const = 0;

    // Null when no step is active.
    virtual const ITutorialStep* ActiveStep() const = 0;

    // Set by the legacy reset: no overlay, and the tutorial does not run again.
    bool disableTutorial = false;
};

}  // namespace Services
