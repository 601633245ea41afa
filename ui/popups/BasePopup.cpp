/*
 * Runs the shared life of a popup: creation, a one-time close and the report to the controller
 * that counted it. Awake lets the derived class set itself up before it wires the corner cross.
 * The cross's default listener, the back key and outside callers meet in Close, which closedOnce
 * lets through a single time.
 */
#include "ui/popups/BasePopup.h"

#include <utility>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "ui/popups/PopupsController.h"

void BasePopup::Awake() {
    OnCreated();
    // Every panel's corner cross closes it, unless the popup wired it to a step of its own.
    if (engine::GameObject* cross = GetGameObject().FindChild("Content/Close")) {
        if (auto* button = cross->GetComponent<engine::Button>(); button && button->OnClick.ListenerCount() == 0)
            button->OnClick.AddListener([this] { OnCloseBtnClick(); });
    }
}

void BasePopup::SetHeight(float height) {
    if (engine::RectTransform* content = _content.Get()) {
        content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
    }
}

void BasePopup::Close() {
    if (!AllowClosing || closedOnce) return;
    closedOnce = true;
    engine::Debug::Log("[Popups] " + GetGameObject().Name() + " closed");
    // Reported before OnClosed and the handlers run, so the controller's open count no longer
    // includes this popup when they look at it.
    ReportClosed();
    OnClosed();
    engine::Destroy(&GetGameObject());
    // Moved to a local list, so a handler that calls AddClosed or ClearClosed does not change the
    // list being walked.
    std::vector<std::function<void()>> handlers = std::move(closed);
    closed.clear();
    for (auto& handler : handlers) {
        if (handler) handler();
    }
    if (!silentClose) {
        if (auto* owner = static_cast<PopupsController*>(controller.Get())) owner->PlayDefaultSound();
    }
}

void BasePopup::PopupUpdate() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) {
        engine::Debug::Log("BasePopup");
        Close();
    }
}

void BasePopup::OnDestroy() { ReportClosed(); }

void BasePopup::ReportClosed() {
    // Both Close and OnDestroy come here; the flag makes the second call do nothing.
    if (!counted) return;
    counted = false;
    if (auto* owner = static_cast<PopupsController*>(controller.Get())) owner->PopupClosed(*this);
}

void BasePopup::Describe(engine::reflect::TypeBuilder<BasePopup>& type) {
    type.Field("AllowClosing", &BasePopup::AllowClosing).Field("_content", &BasePopup::_content);
}

REGISTER_TEMPLATE_COMPONENT(BasePopup);
