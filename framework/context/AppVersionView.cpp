/*
 * Fills in the version text once, in Awake, on the Text beside it. Without a Text it logs a
 * warning naming the object.
 */
#include "framework/context/AppVersionView.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/context/AppVersion.h"

void AppVersionView::Awake() {
    if (auto* text = GetGameObject().GetComponent<engine::Text>()) {
        text->SetText(AppVersion::ToString());
        return;
    }
    engine::Debug::LogWarning(GetGameObject().Name() + " has no Text for the app version");
}

REGISTER_TEMPLATE_COMPONENT(AppVersionView);
