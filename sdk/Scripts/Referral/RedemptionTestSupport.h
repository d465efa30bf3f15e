#pragma once
// Test support for the redemptions: the alert that shows, and its Okay pressed as the player would.
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/General/AlertManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace VantorSDK::Scripts::Referral::testing {

inline std::shared_ptr<Popups::Alert> ShownAlert() {
    return Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance()->CurrentAlert() : nullptr;
}

inline void PressOkay(engine::testing::EngineFixture& fx) {
    auto alert = ShownAlert();
    ASSERT_NE(alert, nullptr);
    alert->PositiveButton->Handler();
    alert->Dismiss();
    fx.Frame();
}

} // namespace VantorSDK::Scripts::Referral::testing
