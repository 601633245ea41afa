#include "framework/context/SceneObjectRoutes.h"

#ifdef BRAMBLEHOLT_DEV_TOOLS

#include "engine/core/GameObject.h"
#include "engine/json/JsonValue.h"

namespace Services {

std::string SceneObjectRoutes::SceneObjectNamesJson() {
    // Written by the JSON writer, so quotes and control characters in names
    // are escaped and the answer stays valid JSON.
    engine::json::OrderedJson names = engine::json::OrderedJson::array();
    engine::detail::VisitAllGameObjects(
        [&](engine::GameObject& gameObject) {
            names.push_back(gameObject.Name());
            return true;
        },
        true);
    return engine::json::DumpJson(names);
}

void SceneObjectRoutes::ListSceneObjects(IRouteRequestContext& context) {
    context.Respond(SceneObjectNamesJson(), ContentType);
}

}  // namespace Services

#endif
