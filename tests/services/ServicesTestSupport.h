/*
 * Common ground for the service tests: fixture files, a scripted social login and a test base that
 * replaces the engine's global clock, preferences and device id. SetUp installs the fixture's own
 * objects in those globals and TearDown takes them out again, so a derived fixture that overrides
 * either must call the base version. Time moves only when a test calls Frame or RunFor.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/Threads.h"
#include "engine/json/JsonSerializer.h"
#include "engine/sdk/DeviceInfo.h"
#include "engine/sdk/ISocialSdk.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "persistence/network/AuthHelper.h"

namespace services_test {

inline constexpr const char* DeviceId = "device-5e1f0c7a93";

// A file that cannot be opened gives an empty string, not a failure, so a wrong path shows up
// where the text is used.
inline std::string ReadFixture(const std::string& relative) {
    std::ifstream file(std::filesystem::path(BRAMBLEHOLT_SOURCE_DIR) / "tests" / "fixtures" / relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The store's key pair of the fixture, and one the store never used.
inline const std::string& StoreSigningKey() {
    // Read on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::string key = ReadFixture("store/store-signing-key.pem");
    return key;
}
inline const std::string& StorePublicKey() {
    static const std::string key = ReadFixture("store/store-public-key.pem");
    return key;
}
inline const std::string& OtherSigningKey() {
    static const std::string key = ReadFixture("store/other-signing-key.pem");
    return key;
}

// ASSERT_TRUE needs a void function and leaves only this one: on bad JSON the test is marked
// failed, but the caller carries on.
template <typename T>
void Populate(T& target, const std::string& json) {
    ASSERT_TRUE(engine::json::JsonSerializer::Populate(json, target)) << json;
}

// A manual clock, an in-memory preferences store, the main-thread queue and
// a known device id; the frame drives timers and posted work.
// A social SDK whose login answers with Result.
class FakeSocialSdk final : public engine::sdk::ISocialSdk {
public:
    // Answers before returning, with the flag already set, so the callback sees an initialized
    // SDK.
    void Init(std::function<void()> done) override {
        initialized = true;
        if (done) done();
    }
    bool IsInitialized() const override { return initialized; }
    bool IsLoggedIn() const override { return loggedIn; }
    void LogInWithReadPermissions(const std::vector<std::string>&,
                                  std::function<void(const engine::sdk::SocialLoginResult&)> done) override {
        // A cancelled or failed Result logs out even a user who was logged in. With a good Result,
        // LoginSucceeds = false gives a callback without an error while IsLoggedIn stays false.
        // The state is set before done runs, and done must not be empty.
        loggedIn = Result.Cancelled || !Result.Error.empty() ? false : LoginSucceeds;
        done(Result);
    }
    void LogOut() override { loggedIn = false; }

    engine::sdk::SocialLoginResult Result;
    bool LoginSucceeds = true;

private:
    bool initialized = false;
    bool loggedIn = false;
};

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.SetFrameStep(0.25);
        engine::Time::SetCurrent(&clock);
        engine::MainThread::BindToCurrentThread();
        engine::PlayerPrefs::SetStore(&prefs);
        engine::sdk::DeviceInfo::SetDeviceUniqueIdentifierForTests(std::string(DeviceId));
        Utils::AuthHelper::ResetForTests();
    }
    void TearDown() override {
        // Callbacks and posted work go first, while the clock and preferences they may use are
        // still installed. The globals point at members of this fixture, so they must be reset
        // before it is destroyed.
        engine::FrameEvents::Clear();
        engine::MainThread::Clear();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::sdk::DeviceInfo::SetDeviceUniqueIdentifierForTests(std::nullopt);
        Utils::AuthHelper::ResetForTests();
        engine::Time::SetCurrent(nullptr);
    }
    // One frame: posted work, then the timers.
    void Frame() {
        // The clock moves first so that posted work and timers see the new time. Work posted by a
        // timer waits for the next frame.
        clock.BeginFrame();
        engine::MainThread::Drain();
        engine::FrameEvents::Raise(engine::FramePhase::Update);
    }
    void RunFor(double seconds) {
        // Rounds to the nearest frame: 0.75 s at a step of 0.25 gives 3.5, cut to 3 frames, while
        // 0.1 s runs none.
        for (int frames = static_cast<int>(seconds / clock.FrameStep() + 0.5); frames > 0; --frames) Frame();
    }

    engine::ManualClock clock;
    engine::PlayerPrefsStore prefs;
};

}  // namespace services_test
