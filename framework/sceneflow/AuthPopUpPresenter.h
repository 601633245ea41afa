#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Button.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

namespace View::Presenters {

// The login prompt of the pre-game scene: "no" skips the sign-in (the
// presenter then plays as a guest), "yes" asks for it.
class AuthPopUpPresenter final : public engine::Component {
public:
    // Set in the scene.
    engine::Handle<engine::Button> _noButton;
    engine::Handle<engine::Button> _yesButton;

    void Construct(engine::di::SignalBus& signalBus);

    static void Describe(engine::reflect::TypeBuilder<AuthPopUpPresenter>& type);

protected:
    void OnDestroy() override;

private:
    engine::di::SignalBus* signalBus = nullptr;
    engine::UiEvent<>::Id noClicked = 0;
    engine::UiEvent<>::Id yesClicked = 0;
};

}  // namespace View::Presenters
