#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"

// A button that runs one command when clicked. Subclasses give Activate.
class AbstractButtonCommand : public engine::Component {
public:
    virtual bool IgnoreLocking() const { return ignoreLocking; }
    void SetIgnoreLocking(bool value) { ignoreLocking = value; }
    virtual void Activate() = 0;

    void SetLockingState(bool locked) { _isLocked = locked; }
    bool IsLocked() const { return _isLocked; }
    void ChangeInteractability(bool interactable);

protected:
    // Subscribes to the button's clicks for the object's lifetime; overrides call this base.
    void Awake() override;
    engine::Button* GetButton();

private:
    engine::Handle<engine::Button> _button;
    bool _isLocked = false;
    bool ignoreLocking = false;
};
