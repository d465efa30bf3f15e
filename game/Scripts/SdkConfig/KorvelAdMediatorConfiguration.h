#pragma once
// This game's advert policy: the SDK's default answers, and the banner shown whenever play stops (a
// level won, lost or forfeited, or the game paused) and dismissed whenever play starts or resumes, or
// the game is left. Created with the advert mediator (linked to it) and alive for the whole run.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"

namespace Tessary::Scripts::SdkConfig {

class KorvelAdMediatorConfiguration
    : public VantorSDK::Scripts::Integrations::Ad::AdMediator::DefaultConfiguration<KorvelAdMediatorConfiguration> {
public:
    // Binds the mediator's banner to the game lifecycle for the rest of the run. The bindings hold the
    // mediator weakly: once it is gone (at shutdown) a lifecycle event calls nothing.
    void OnAdMediatorCreated(VantorSDK::Scripts::Integrations::Ad::AdMediator* mediator) override;
};

} // namespace Tessary::Scripts::SdkConfig

RT_TYPE_NAME(Tessary::Scripts::SdkConfig::KorvelAdMediatorConfiguration,
             "Tessary.Scripts.SdkConfig.KorvelAdMediatorConfiguration")
