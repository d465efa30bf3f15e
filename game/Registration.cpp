/*
 * Ties the game to the engine in two separate steps. Register gives the start-up object the SDK's
 * registration and links the game's advert configuration to the advert mediator. RegisterTemplates
 * works on the engine's prefab names, group by group, and runs a group's registration only when
 * the name that stands for it is absent.
 */
#include "game/Registration.h"

#include "engine/Prefab.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"
#include "game/Scripts/SdkConfig/KorvelAdMediatorConfiguration.h"
#include "game/Templates/BoardTemplates.h"
#include "game/Templates/BoosterTemplates.h"
#include "game/Templates/EffectTemplates.h"
#include "game/Templates/PopupTemplates.h"
#include "game/Templates/TargetTemplates.h"
#include "sdk/Registration.h"
#include "sdk/Scripts/Attributes/LinkedSingletonAttribute.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"

namespace Tessary {

void Register(engine::Startup& startup) {
    using VantorSDK::Scripts::Attributes::LinkedSingletonAttribute;
    // The SDK's function is handed over by its address; it is not called on this line.
    startup.Register(&VantorSDK::Register);
    // This game's advert policy is created when the advert mediator wakes.
    LinkedSingletonAttribute::Register<Scripts::SdkConfig::KorvelAdMediatorConfiguration,
                                       VantorSDK::Scripts::Integrations::Ad::AdMediator>(60);
}

void RegisterTemplates() {
    using engine::Prefab;
    // One name decides for its group: with kBlock present, BoardTemplates::Register is not called,
    // while the other four groups still go by their own names.
    if (!Prefab::IsRegistered(Templates::BoardTemplates::kBlock)) Templates::BoardTemplates::Register();
    if (!Prefab::IsRegistered(Templates::EffectTemplates::kRocketEffect)) Templates::EffectTemplates::Register();
    if (!Prefab::IsRegistered(Scripts::Boosts::BoostButton::kHammerEffect)) Templates::BoosterTemplates::Register();
    if (!Prefab::IsRegistered(Templates::kPlayPopup)) Templates::RegisterPopupTemplates();
    if (!Prefab::IsRegistered(Templates::TargetTemplates::kTargetWidget)) Templates::TargetTemplates::Register();
}

} // namespace Tessary
