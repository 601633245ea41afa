/*
 * Builds the resources strip from its template beside the windows' host object and takes its
 * height from the host's top edge. Both the host and the template are checked before anything is
 * created, and an unsuitable instance is destroyed, so a failure leaves the layout as it was.
 */
#include "screens/resources/ResourcesStrip.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "screens/resources/ResourcesPanel.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace {

constexpr const char* panelTemplate = "GUI/ResourcesPanel/ResourcesPanel";

}  // namespace

bool InstallResourcesPanel(engine::GameObject& mainScreen) {
    auto* host = mainScreen.GetComponentInChildren<ModificationPanelBehaviour>(true);
    auto original = engine::Resources::Load<engine::Template>(panelTemplate);
    engine::GameObject* safeArea = host ? host->GetGameObject().Parent() : nullptr;
    if (!safeArea || !original) {
        engine::Debug::LogError(std::string("[UI] cannot install the resources panel from ") + panelTemplate);
        return false;
    }
    engine::GameObject* made = engine::Instantiate(*original, safeArea);
    auto* rect = made ? made->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !made->GetComponent<ResourcesPanelBehaviour>()) {
        engine::Debug::LogError(std::string("[UI] the resources panel template has no panel: ") + panelTemplate);
        if (made) engine::Destroy(made);
        return false;
    }
    auto* hostRect = host->GetGameObject().GetComponent<engine::RectTransform>();
    // The host's top offset is negative when it starts below its parent's top. With an offset of
    // -100 and a strip 60 high, top is 100, the strip goes to y -100 and the host's offset becomes
    // -160. A second call would shift the host again.
    const float top = hostRect ? -hostRect->OffsetMax().y : 0;
    const float height = rect->SizeDelta().y;
    rect->SetAnchoredPosition({0, -top});
    if (hostRect) hostRect->SetOffsetMax({hostRect->OffsetMax().x, -(top + height)});
    // Over the windows, under the top bar (whose offline notice hangs below it).
    made->SetSiblingIndex(host->GetGameObject().GetSiblingIndex() + 1);
    return true;
}
