/*
 * Covers three small helpers: version texts, the subscription holder DisposableService, and the
 * route that lists scene objects as JSON. The route test exists only in builds that define
 * BRAMBLEHOLT_DEV_TOOLS. It resets the scene before and after itself, because the objects it
 * creates live in shared state.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/json/JsonValue.h"
#include "framework/context/AppVersion.h"
#include "framework/context/DisposableService.h"
#include "framework/context/SceneObjectRoutes.h"
#include "framework/util/ApplicationVersion.h"

TEST(AppVersion, TextsForTheSupportDeskAndTheLogin) {
    EXPECT_EQ(AppVersion::ToString(), "1.3 Build 133");
    EXPECT_EQ(Utils::ApplicationVersion(AppVersion::Major, AppVersion::Minor, AppVersion::Build).ToString(), "1.3.133");
}

// Clear ends what the service holds and Dispose closes it for good. The counter reaches 2 after
// Dispose, so the subscription ended by Clear is not ended again. One added later is ended inside
// AddDisposable, giving 3, and the caller's own handle reports it.
TEST(DisposableService, EndsItsSubscriptionsAndLateOnesAtOnce) {
    Utils::DisposableService service;
    int ended = 0;
    engine::Subscription first([&] { ++ended; });
    Utils::AddTo(first, service);
    service.Clear();
    EXPECT_EQ(ended, 1);
    service.AddDisposable(engine::Subscription([&] { ++ended; }));
    service.Dispose();
    EXPECT_EQ(ended, 2);
    engine::Subscription late([&] { ++ended; });
    service.AddDisposable(late);
    EXPECT_EQ(ended, 3);
    EXPECT_TRUE(late.IsDisposed());
}

#ifdef BRAMBLEHOLT_DEV_TOOLS
namespace {
class CapturedResponse : public Services::IRouteRequestContext {
public:
    void Respond(const std::string& text, std::string_view type) override {
        body = text;
        // The view does not own its characters, so the type is copied into a string that can be
        // checked after the call.
        contentType = type;
    }
    std::string body;
    std::string contentType;
};
}  // namespace

TEST(SceneObjectRoutes, NamesAreEscapedIntoValidJson) {
    engine::SceneManager::ResetForTests();
    engine::GameObject::Create("Plain");
    engine::GameObject::Create("Say \"hi\", then\nleave\\");
    engine::GameObject::Create("Hidden").SetActive(false);
    CapturedResponse response;
    Services::SceneObjectRoutes::ListSceneObjects(response);
    EXPECT_EQ(response.contentType, "application/json");
    engine::json::OrderedJson parsed;
    // Parsing the body back tests the escaping of quotes, line break and backslash without fixing
    // how the route spells the escapes. The inactive object has to be listed too.
    ASSERT_TRUE(engine::json::ParseOrdered(response.body, parsed)) << response.body;
    ASSERT_TRUE(parsed.is_array());
    std::vector<std::string> names = parsed.get<std::vector<std::string>>();
    EXPECT_EQ(names, (std::vector<std::string>{"Plain", "Say \"hi\", then\nleave\\", "Hidden"}));
    engine::SceneManager::ResetForTests();
}
#endif
