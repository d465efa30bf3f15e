#include "app/Registration.h"

#include "app/AddressableContent.h"
#include "app/templates/OverlayTemplates.h"
#include "app/templates/RewardDisplayTemplate.h"
#include "game/Registration.h"
#include "platform/ads/AdMediationSdk.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/FirebaseApp.h"
#include "sdk/Registration.h"

namespace app {

void Register(engine::Startup& startup) { startup.Register(&Tessary::Register); }

void InstallPlatform(std::shared_ptr<platform::backend::DevelopmentBackend> backend, bool physicalDevice) {
    platform::backend::FirebaseApp::Create(std::move(backend));
    RegisterAddressableContent();
    platform::ads::AdMediationSdk::SetPhysicalDevice(physicalDevice);
    VantorSDK::RegisterTemplates();
    templates::RegisterRewardDisplayTemplates();
    templates::RegisterOverlayTemplates();
}

} // namespace app
