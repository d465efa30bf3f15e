#pragma once
// Test support for the attribution wrapper: the SDK fixture with the scripted attribution SDK installed,
// and the dashboard's placement of the handler beside the SDK's scene object.
#include "platform/attribution/AttributionSdk.h"
#include "platform/attribution/ScriptedAttribution.h"
#include "sdk/Scripts/UI/TermsBackendTestFixture.h"
#include "sdk/Scripts/Integrations/Adjust/AdjustHandler.h"

#include <memory>

namespace VantorSDK::Scripts::Integrations::Adjust::testing {

class AdjustTestFixture : public FirebaseScripts::backendtest::TermsBackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        platform::attribution::AttributionSdk::Install(sdk);
    }
    void TearDown() override {
        platform::attribution::AttributionSdk::ResetForTesting();
        BackendTestFixture::TearDown();
    }

    AdjustHandler* PlaceHandler() { return AdjustHandler::PlaceWithSdk(); }

    std::shared_ptr<platform::attribution::ScriptedAttribution> sdk =
        std::make_shared<platform::attribution::ScriptedAttribution>();
};

} // namespace VantorSDK::Scripts::Integrations::Adjust::testing
