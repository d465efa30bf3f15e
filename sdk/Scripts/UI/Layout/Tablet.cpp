/*
 * The scale is chosen afresh each time the component is enabled, by asking the advert SDK about
 * the device.
 */
#include "sdk/Scripts/UI/Layout/Tablet.h"

#include "engine/Transform.h"
#include "platform/ads/AdMediationSdk.h"

namespace VantorSDK::Scripts::UI {

bool TabletHelper::IsTablet() { return platform::ads::AdMediationSdk::IsTablet(); }

void TabletScaler::OnEnable() { transform()->SetLocalScale(TabletHelper::IsTablet() ? tabletScale : normalScale); }

} // namespace VantorSDK::Scripts::UI
