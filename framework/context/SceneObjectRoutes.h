#pragma once

#ifdef BRAMBLEHOLT_DEV_TOOLS

#include <string>
#include <string_view>

namespace Services {

// What a debug web console route answers through; the console implements it.
class IRouteRequestContext {
public:
    virtual ~IRouteRequestContext() = default;
    virtual void Respond(const std::string& body, std::string_view contentType) = 0;
};

// Debug web console routes about the scenes. Development builds only.
class SceneObjectRoutes {
public:
    static constexpr std::string_view ContentType = "application/json";

    // A JSON array of the names of all live scene objects.
    static void ListSceneObjects(IRouteRequestContext& context);
    static std::string SceneObjectNamesJson();
};

}  // namespace Services

#endif
