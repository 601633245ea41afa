/*
 * Runs a NimbrelService against a TestBackend that lives inside the test. Await turns the client's
 * futures into plain results, and the Discover helpers bring the client to the state a test needs:
 * service addresses first, then the device login made through them. SetUp installs the clock,
 * starts the backend and only then builds the client, and TearDown undoes this in reverse.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "fixtures/backend/TestBackend.h"
#include "persistence/backend_client/NimbrelService.h"

namespace backend_test {

namespace Nimbrel = TesselClientApi::Nimbrel;

// Waits for a call; a hung call fails the test instead of hanging it.
template <typename R>
R Await(std::future<R> future) {
    // The 30 seconds exceed the fixture's 5000 ms request timeout, so a request that times out can
    // still return its own result here.
    if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the call did not complete";
        return R{};
    }
    return future.get();
}

inline Nimbrel::Accounts::DeviceLoginModel DeviceModel() {
    Nimbrel::Accounts::DeviceLoginModel model;
    model.DeviceId = "device-7f3a";
    model.DeviceType = "android";
    model.DeviceName = "Desktop";
    model.AdvertisingId = "ad-1";
    model.BaseUtcOffset = "03:00:00";
    model.LocalZoneId = "Europe/Moscow";
    model.LocalZoneDisplayName = "Moscow";
    model.AppVersion = "1.2.133";
    return model;
}

// A backend on loopback, a manual clock, and a client pointed at the backend.
class BackendClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::SetCurrent(&clock);
        ASSERT_TRUE(backend.Start());
        Nimbrel::NimbrelSettings settings;
        settings.ConfigurationUrl = backend.ConfigurationUrl();
        settings.Timeout = std::chrono::milliseconds(5000);
        client = std::make_unique<Nimbrel::NimbrelService>(settings);
    }
    // The client goes before the backend it talks to, and the clock pointer is cleared before the
    // clock member is destroyed.
    void TearDown() override {
        client.reset();
        backend.Stop();
        engine::Time::SetCurrent(nullptr);
    }

    void Discover() {
        auto result = Await(client->InitServices());
        ASSERT_TRUE(result.IsSuccessed) << result.ErrorMessage;
    }
    void DiscoverAndLogIn() {
        Discover();
        auto login = Await(client->AccountService().DeviceLoginAsync(DeviceModel()));
        ASSERT_TRUE(login.IsSuccessed) << login.ErrorMessage;
    }

    engine::ManualClock clock;
    testing_support::TestBackend backend;
    std::unique_ptr<Nimbrel::NimbrelService> client;
};

}  // namespace backend_test
