#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Button.h"

namespace Pellory::Components {

// A button in the object's children that fires a signal on every click.
template <typename TSignal>
class SignalButtonCommand : public engine::Component {
public:
    // The button that was found; null when there is none.
    engine::Handle<engine::Button> Button;

    virtual TSignal GetSignal() = 0;

    void Construct(engine::di::SignalBus& signalBus) {
        bus = &signalBus;
        Button = engine::Handle<engine::Button>(GetGameObject().template GetComponentInChildren<engine::Button>(true));
        if (!Button) {
            engine::Debug::LogWarning(GetGameObject().Name() + " can't find Button component, button command is disabled");
            SetEnabled(false);
            return;
        }
        clicked = Button->OnClick.AddListener([this] { bus->Fire(GetSignal()); });
    }

protected:
    void OnDestroy() override {
        // The button may be gone first when the object tree is torn down.
        if (Button && clicked) Button->OnClick.RemoveListener(clicked);
        clicked = 0;
    }

private:
    engine::di::SignalBus* bus = nullptr;
    engine::UiEvent<>::Id clicked = 0;
};

// The command for a signal that carries nothing.
template <typename TSignal>
class SignalButtonCommand0 : public SignalButtonCommand<TSignal> {
public:
    TSignal GetSignal() override { return TSignal{}; }
};

}  // namespace Pellory::Components
