#pragma once
// The start-up of this game's program: the SDK's list with the game's own link mark after it.
#include "sdk/StartupGolden.h"

namespace Tessary::testing {

inline VantorSDK::testing::StartupList GoldenStartup() {
    auto list = VantorSDK::testing::GoldenStartup();
    list.linkMarks.push_back(
        "Tessary.Scripts.SdkConfig.KorvelAdMediatorConfiguration <- VantorSDK.Scripts.Integrations.Ad.AdMediator");
    return list;
}

} // namespace Tessary::testing
