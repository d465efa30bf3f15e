#pragma once
// Test support for the logging facade: a booted SDK whose backend connection, as logging sees it, is a
// switch of the test (MakeReady), and the texts the facade sent to analytics.
#include "engine/testing/EngineFixture.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "platform/backend/FirebaseCrashlytics.h"
#include "sdk/Registration.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Logging::testing {

class ULogTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        platform::backend::FirebaseAnalytics::ResetForTesting();
        platform::backend::FirebaseCrashlytics::ResetForTesting();
        // The tests read the queued texts and the analytics events of the facade alone: the media cache
        // and the addressable bootstrap, which queue their own start-up lines, stay out.
        fx.options().registration = [](engine::Startup& startup) {
            VantorSDK::Register(startup);
            startup.Remove("VantorCache.Initialize");
            startup.Remove("AddressableBootstrapper.Initialize");
        };
        fx.Boot();
        // The backend connection as logging sees it (the start-up points these at the real one, whose
        // start makes the pump of the queued lines: OnBackendStart).
        ULog::StartBackend = [this] {
            ++backendStarts;
            OnBackendStart();
            return backendReady;
        };
        ULog::BackendReady = [this] { return backendReady; };
        ULog::RemoteVerboseLogging = [] { return std::optional<bool>(); };
    }
    virtual void OnBackendStart() {}
    void MakeReady() { backendReady = true; }
    bool backendReady = false;
    int backendStarts = 0;

    // The "generic_string_param" texts of the "debug_log" events, in order.
    std::vector<std::string> Sent() const {
        std::vector<std::string> texts;
        for (const auto& event : platform::backend::FirebaseAnalytics::Events()) {
            if (event.Name != "debug_log") continue;
            EXPECT_EQ(event.Parameters.size(), 1u);
            EXPECT_EQ(event.Parameters[0].Name, "generic_string_param");
            texts.push_back(std::get<std::string>(event.Parameters[0].Value));
        }
        return texts;
    }
};

} // namespace VantorSDK::Scripts::Logging::testing
