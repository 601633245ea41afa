// The whole game buys a diamond pack through the desktop store against the
// loopback backend: the diamonds arrive once, the profile goes up, and the
// purchase's analytics reach the backend's events endpoint.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "economy/inventory/InventoryBridge.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Threads.h"
#include "engine/crypto/Bytes.h"
#include "engine/crypto/Gzip.h"
#include "engine/di/Container.h"
#include "engine/sdk/LocalStorePlatform.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/config/NetworkSettings.h"
#include "framework/session/App.h"
#include "game/CompositionRoot.h"
#include "services/iap/Purchaser.h"
#include "tests/fixtures/PumpUntil.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/backend/TestBackend.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/game/BackendGameSupport.h"
#include "tests/game/GameTestSupport.h"

namespace {

// Takes one purchase through the whole game, from BuyProduct to the diamonds, the uploaded profile
// and the analytics events, then has the store report the same transaction again. StepUntil waits
// for what must come, and Play passes frames for what must not. Uploads and events are read back
// from what the backend recorded, and the transaction id for the second report is taken from the
// received event. A separate test composes the game without starting it and looks only at its
// binding table.
constexpr const char* DeviceId = "device-store-e2e-41b7d0";
// The name found in the upload and the events. BuyProduct is given the short one,
// pack_diamonds_small.
constexpr const char* PackSku = "com.tessel.brambleholt.pack_diamonds_small";

TEST(ServicesBindings, NoOutsideServiceOfTheGameIsLeftUnbound) {
    Bootstrap::GameBootstrap bootstrap;
    Game::CompositionRoot::Compose(bootstrap);
    // Compose alone fills in the bindings examined here; Start is not called. The names below must
    // match the table's letter for letter, odd spellings included, because a name the table does
    // not know is also absent from the unbound ones.
    const auto unbound = bootstrap.Table().Unbound();
    for (const char* name :
         {"TesselAdsHandler", "AppLovinHandler", "TenjinAnalyticsHandler", "FlurryHandler", "FacebookHandler",
          "BackendAnalyticsHandler", "TesselAnalyticsHandler", "AppMetricaHandler", "ApplyIAPPurhcaseGameRule",
          "AndroidPushNotificationHandler", "LocalPushNotificationInstaller", "NetworkEventController"}) {
        EXPECT_THAT(unbound, ::testing::Not(::testing::Contains(std::string(name))));
    }
}

class PurchaseSessionTest : public game_test::BackendGameTest {
protected:
    PurchaseSessionTest() : BackendGameTest(DeviceId, "store") {}

    void SetUp() override {
        // Reset before the base fixture sets up and again after it has torn down, so that no
        // purchaser instance is carried from one test into another.
        Purchaser::ResetInstance();
        BackendGameTest::SetUp();
    }
    void TearDown() override {
        BackendGameTest::TearDown();
        Purchaser::ResetInstance();
    }
    // Game time only: for what must not happen while play goes on.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) loop.RunFrame();
    }
    float Diamonds() { return InventoryBridge::Instance().GetCountOf("diamond"); }
    // Every event the backend's events endpoint received.
    std::vector<nlohmann::json> ReceivedEvents() const {
        std::vector<nlohmann::json> out;
        for (const std::string& body : backend.EventBatches()) {
            // With exceptions off, a body that is not JSON gives a discarded value. That is no
            // array, so the next line skips it.
            const auto batch = nlohmann::json::parse(body, nullptr, false);
            if (!batch.is_array()) continue;
            for (const auto& event : batch) out.push_back(event);
        }
        return out;
    }
    bool Received(const std::string& name, const std::string& data) const {
        // A missing field reads as empty text and so does not match, instead of throwing.
        for (const auto& event : ReceivedEvents())
            if (event.value("EventName", "") == name && event.value("EventData", "") == data) return true;
        return false;
    }
};

TEST_F(PurchaseSessionTest, ADiamondPackBoughtInTheLocalStoreArrivesOnceIsUploadedAndReported) {
#ifndef BRAMBLEHOLT_DEV_TOOLS
    GTEST_SKIP() << "the desktop store sells only in builds with the developer tools";
#else
    Boot();
    App* app = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        app = engine::FindObjectOfType<App>();
        return app && app->IsProgressInit && game_test::ServerCopyChecked(backend);
    })) << "the game never finished starting";
    Purchaser* purchaser = engine::FindObjectOfType<Purchaser>();
    ASSERT_NE(purchaser, nullptr) << "the game scene has no purchaser";
    ASSERT_TRUE(StepUntil([&] { return purchaser->IsInitialized(); })) << "the local store never started";
    // Fewer start-up uploads and events to look past; the checks below find the purchase's own.
    Play(200);
    backend.ClearRequests();

    const float before = Diamonds();
    purchaser->BuyProduct("pack_diamonds_small");
    ASSERT_TRUE(StepUntil([&] { return Diamonds() > before; })) << "no diamonds arrived";
    // The wait above ends at the first rise, so the exact amount is checked separately: from 20
    // diamonds the pack must lead to 120.
    EXPECT_FLOAT_EQ(Diamonds(), before + 100);

    // The store reporting the same purchase again grants nothing more.
    auto& store = bootstrap->Container()->Resolve<engine::sdk::LocalStorePlatform>();
    EXPECT_TRUE(store.PendingTransactions().empty()) << "the purchase was not confirmed to the store";

    // A start-up upload still in flight may land first: wait for one that holds the record.
    auto uploadedProfiles = [&] {
        std::vector<nlohmann::json> out;
        for (const auto& save : backend.RequestsTo("/api/Player/Save")) {
            const auto* part = save.Part("profileSave");
            if (!part) continue;
            // An upload without the part, or one that does not unpack, is left out. One that
            // unpacks to broken JSON stays in the list as a discarded value, which the is_object
            // checks below can see.
            const auto unpacked =
                engine::Gzip::Decompress(engine::AsBytes(part->Data), engine::Gzip::DefaultMaxOutput, nullptr);
            if (!unpacked) continue;
            out.push_back(nlohmann::json::parse(std::string(unpacked->begin(), unpacked->end()), nullptr, false));
        }
        return out;
    };
    ASSERT_TRUE(StepUntil([&] {
        // Searches the whole profile text for the product, so the test does not depend on which
        // field holds the record.
        for (const auto& profile : uploadedProfiles())
            if (profile.is_object() && profile.dump().find(PackSku) != std::string::npos) return true;
        return false;
    })) << "no upload after the purchase holds the purchase record";
    for (const auto& profile : uploadedProfiles()) EXPECT_TRUE(profile.is_object()) << "an upload is not a gzip JSON profile";

    // Waits for both events together, as they need not arrive in the same batch.
    ASSERT_TRUE(StepUntil([&] {
        return Received("InAppPurchaseEvent", "InAppPurchaseEvent") &&
               Received("GameProgressEvent", std::string("inapp_") + PackSku);
    })) << "the purchase's analytics never reached the events endpoint";
    int purchases = 0;
    for (const auto& event : ReceivedEvents()) {
        if (event.value("EventName", "") != "InAppPurchaseEvent") continue;
        ++purchases;
        EXPECT_EQ(event.value("IapId", ""), PackSku);
        EXPECT_EQ(event.value("DeviceId", ""), DeviceId) << "the backend sink stamps the device";
    }
    // Counted before the transaction is reported again, so this one event belongs to the purchase
    // itself.
    EXPECT_EQ(purchases, 1);

    // A second report of the same transaction, and a few more seconds of play.
    std::string transaction;
    // The test did not choose the transaction id; it learns it from the single purchase event
    // counted above.
    for (const auto& event : ReceivedEvents())
        if (event.value("EventName", "") == "InAppPurchaseEvent") transaction = event.value("TransactionId", "");
    // An empty id would also spoil the log check at the end, because find matches empty text in
    // every line.
    ASSERT_FALSE(transaction.empty());
    EXPECT_TRUE(store.ReportAgain(transaction));
    // Passes frames without a condition, giving a second grant time to show up before the balance
    // is compared.
    Play(100);
    EXPECT_FLOAT_EQ(Diamonds(), before + 100) << "granted twice";

    // Neither the device id nor the transaction id may appear in any captured line, whatever its
    // level.
    for (const auto& [level, line] : log.Lines()) {
        EXPECT_EQ(line.find(DeviceId), std::string::npos) << line;
        EXPECT_EQ(line.find(transaction), std::string::npos) << line;
    }
#endif
}

}  // namespace
