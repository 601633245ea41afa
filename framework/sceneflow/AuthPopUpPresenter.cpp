/*
 * Turns clicks on the prompt's two buttons into SkipAuth and StartAuth signals on the bus.
 * Construct hooks the listeners and keeps their ids, and OnDestroy uses those ids to take the same
 * listeners off again.
 */
#include "framework/sceneflow/AuthPopUpPresenter.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/reflect/TypeInfo.h"
#include "framework/signals/ViewSignals.h"

namespace View::Presenters {

void AuthPopUpPresenter::Construct(engine::di::SignalBus& bus) {
    signalBus = &bus;
    // A button left unset in the scene is skipped, and its id stays 0.
    if (_noButton)
        noClicked = _noButton->OnClick.AddListener([this] { signalBus->Fire(Signals::ViewSignals::SkipAuth{}); });
    if (_yesButton)
        yesClicked = _yesButton->OnClick.AddListener([this] { signalBus->Fire(Signals::ViewSignals::StartAuth{}); });
}

void AuthPopUpPresenter::OnDestroy() {
    // The listeners capture this, so they must not stay on a button that outlives the component.
    if (_noButton) _noButton->OnClick.RemoveListener(noClicked);
    if (_yesButton) _yesButton->OnClick.RemoveListener(yesClicked);
}

void AuthPopUpPresenter::Describe(engine::reflect::TypeBuilder<AuthPopUpPresenter>& type) {
    type.Field("_noButton", &AuthPopUpPresenter::_noButton).Field("_yesButton", &AuthPopUpPresenter::_yesButton);
}

REGISTER_TEMPLATE_COMPONENT(View::Presenters::AuthPopUpPresenter);

}  // namespace View::Presenters
