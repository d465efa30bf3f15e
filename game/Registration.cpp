#include "game/Registration.h"

#include "game/Scripts/SdkConfig/KorvelAdMediatorConfiguration.h"
#include "sdk/Registration.h"
#include "sdk/Scripts/Attributes/LinkedSingletonAttribute.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"

namespace Tessary {

void Register(engine::Startup& startup) {
    using VantorSDK::Scripts::Attributes::LinkedSingletonAttribute;
    startup.Register(&VantorSDK::Register);
    // This game's advert policy is created when the advert mediator wakes.
    LinkedSingletonAttribute::Register<Scripts::SdkConfig::KorvelAdMediatorConfiguration,
                                       VantorSDK::Scripts::Integrations::Ad::AdMediator>(60);
}

} // namespace Tessary
