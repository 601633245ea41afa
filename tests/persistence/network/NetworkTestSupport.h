/*
 * Holds the common ground of the network tests: a loopback backend, a real client and network
 * service joined by a signal bus, and fakes for whatever a test must steer. SetUp points the
 * engine's globals at members of the fixture and TearDown takes them back in an order that lets
 * running work end first. Game time and backend time are separate: Advance moves the manual clock,
 * while PumpUntil and Settle wait in real time and run frames to deliver the answers. Derived
 * fixtures call the base SetUp first and the base TearDown last.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/di/SignalBus.h"
#include "engine/sdk/DeviceInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "fixtures/backend/TestBackend.h"
#include "fixtures/PumpUntil.h"
#include "framework/config/NetworkSettings.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/context/IInternetReachability.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/InstallSignals.h"
#include "framework/signals/NetworkSignals.h"
#include "persistence/backend_client/NimbrelService.h"
#include "persistence/network/AuthHelper.h"
#include "persistence/network/NimbrelNetworkDataService.h"
#include "persistence/network/ServerApi.h"

namespace network_test {

// A recognisable value, so a test can search the log for it and be sure that a match is the id
// itself.
inline constexpr const char* TestDeviceId = "device-7f3a9c51e2";

class FakeReachability : public Services::IInternetReachability {
public:
    bool IsInternetReachable() override { return Reachable; }
    bool Reachable = true;
};

// Collects the engine log's lines and keeps them off stderr.
class LogLines {
public:
    // The old stderr setting is read in the initialiser list, before the body switches it off, so
    // the destructor can restore it.
    LogLines() : stderrWas(engine::Debug::StderrEnabled()) {
        engine::Debug::SetStderrEnabled(false);
        id = engine::Debug::AddListener([this](engine::LogLevel, const std::string& line) {
            // Lines may be logged from worker threads while the test reads them, hence the lock.
            std::lock_guard lock(mutex);
            lines.push_back(line);
        });
    }
    ~LogLines() {
        // The listener holds this object's address, so it is removed before the members it writes
        // to are destroyed.
        engine::Debug::RemoveListener(id);
        engine::Debug::SetStderrEnabled(stderrWas);
    }
    // Returns a copy taken under the lock, so callers can loop over it while new lines arrive.
    std::vector<std::string> All() {
        std::lock_guard lock(mutex);
        return lines;
    }
    bool Contains(const std::string& part) {
        for (const auto& line : All())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines;
    bool stderrWas;
    int id = 0;
};

// The loopback backend, a client pointed at it, the network layer over a
// switchable connection, a manual clock that moves only when told, and a
// record of the login signals in the order they came.
class NetworkLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.SetFrameStep(0);
        engine::Time::SetCurrent(&clock);
        engine::MainThread::BindToCurrentThread();
        engine::PlayerPrefs::SetStore(&prefs);
        engine::sdk::DeviceInfo::SetDeviceUniqueIdentifierForTests(std::string(TestDeviceId));
        Utils::AuthHelper::ResetForTests();
        Network::ServerApi::ResetForTests();
        Signals::InstallSignals(bus);
        // Subscribed before the layer below is constructed, so signals fired during its
        // construction would be recorded too.
        Record();

        ASSERT_TRUE(backend.Start());
        TesselClientApi::Nimbrel::NimbrelSettings settings;
        settings.ConfigurationUrl = backend.ConfigurationUrl();
        settings.Timeout = std::chrono::milliseconds(5000);
        client = std::make_unique<TesselClientApi::Nimbrel::NimbrelService>(settings);

        // The connection is constructed before the network service that takes it.
        connection.Construct(bus, networkSettings, reachability);
        network.Construct(bus, *client, connection, {});
    }

    void TearDown() override {
        network.Dispose();
        // Waiting for the pool before the main-thread state is cleared keeps a late job from
        // posting work after the clearing.
        pool.WaitIdle();
        engine::MainThread::Clear();
        connection.Dispose();
        // The network service holds a reference to the client, so the client goes after the
        // service is disposed, and the backend stops once no client is left.
        client.reset();
        backend.Stop();
        engine::FrameEvents::Clear();
        engine::SceneManager::ResetForTests();
        Network::ServerApi::ResetForTests();
        engine::sdk::DeviceInfo::SetDeviceUniqueIdentifierForTests(std::nullopt);
        Utils::AuthHelper::ResetForTests();
        // The globals must not keep the addresses of members that are destroyed with the fixture
        // after this method.
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Time::SetCurrent(nullptr);
    }

    void Record() {
        bus.Subscribe<Signals::NetworkSignals::SetUserRole>([this](const Signals::NetworkSignals::SetUserRole& s) {
            // A role other than Tester is recorded as role:Player, so that entry does not prove
            // which other role was sent.
            Events.push_back(s.UserRole == TesselClientApi::Nimbrel::Accounts::Role::Tester ? "role:Tester"
                                                                                            : "role:Player");
        });
        bus.Subscribe<Signals::NetworkSignals::AppInfoReceived>(
            [this](const Signals::NetworkSignals::AppInfoReceived& s) {
                Events.push_back("version:" + std::to_string(s.MinimalVersion));
            });
        bus.Subscribe<GameSignals::GameInitialized>([this] { Events.push_back("initialized"); });
        bus.Subscribe<GameSignals::PlayerProfileLoaded>([this] { Events.push_back("profileLoaded"); });
    }

    void SetOnline(bool online) {
        // Changing the fake is not enough by itself; the service is told to look again so that the
        // new state holds at once.
        reachability.Reachable = online;
        connection.UpdateInternetState();
    }

    void Frame() { loop.RunFrame(); }
    // Frames without moving the clock until pred holds (backend answers are real-time).
    bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = testing_support::ThreadWaitLimit) {
        // One frame is run up front, so an answer that is already queued can satisfy the condition
        // straight away.
        Frame();
        return testing_support::PumpUntil(pred, [this] { Frame(); }, limit);
    }
    // Lets every call in flight finish and be delivered.
    void Settle() {
        pool.WaitIdle();
        // The first frame delivers what the workers posted; the second gives work queued during
        // that delivery its turn.
        Frame();
        Frame();
    }
    void Advance(double seconds) {
        // However many seconds are passed, only one frame follows. Advance(5) is a single jump,
        // whereas five calls of Advance(1) give five frames.
        clock.Advance(seconds);
        Frame();
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : Events) n += e == event;
        return n;
    }

    // Declared so that users come after what they use: destruction runs backwards, taking the
    // network service before the connection, the bus and the client.
    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::PlayerPrefsStore prefs;
    // This pool belongs to the fixture and is not the engine's shared one, so WaitIdle does not
    // wait for unrelated jobs.
    engine::WorkerPool pool{2};
    testing_support::TestBackend backend;
    std::unique_ptr<TesselClientApi::Nimbrel::NimbrelService> client;
    engine::di::SignalBus bus;
    FakeReachability reachability;
    Config::NetworkSettings networkSettings;
    Services::CheckInternetConnectionService connection;
    Network::NimbrelNetworkDataService network;
    std::vector<std::string> Events;
};

}  // namespace network_test
