#pragma once
// Test support: the advert mediator made ready over the scripted advert SDK as a player would have it:
// ids (rewarded "r-1", interstitial "i-1", the banner given) as the server sends them, the terms agreed,
// the SDK initialised and every load of the full-screen formats filled. PrepareAdverts starts it; the
// test runs frames until AdvertsReady.
#include "platform/ads/ScriptedAdMediation.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"
#include "sdk/Scripts/UI/TermsAgreement.h"

#include <memory>

namespace VantorSDK::Scripts::Integrations::Ad::testing {

inline void PrepareAdverts(platform::ads::ScriptedAdMediation& sdk, const char* banner = "NA") {
    for (auto format : {platform::ads::AdFormat::Rewarded, platform::ads::AdFormat::Interstitial}) {
        sdk.SetDefaultLoad(format, platform::ads::ScriptedAdMediation::LoadResult::Filled());
        // Loads a mediator started from stored ids asked for already.
        while (sdk.FinishLoad(format, platform::ads::ScriptedAdMediation::LoadResult::Filled())) {
        }
    }
    if (!General::TermsAgreement::Instance()->HasAgreedToTerms()) General::TermsAgreement::Instance()->RecordTermsAgreement();
    auto* mediator = AdMediator::Instance();
    if (mediator->LatestAdUnitIds().IsEmpty())
        mediator->OnAdUnitsReceived(std::make_shared<const AdUnitConfig>("r-1", "i-1", banner));
}

// The SDK initialised and an advert of each full-screen format loaded.
inline bool AdvertsReady() {
    if (!AdMediator::IsReady()) return false;
    auto* mediator = AdMediator::Instance();
    auto* rewarded = mediator->Controller(AdType::Rewarded);
    auto* interstitial = mediator->Controller(AdType::Interstitial);
    return rewarded && rewarded->AdReady() && interstitial && interstitial->AdReady();
}

} // namespace VantorSDK::Scripts::Integrations::Ad::testing
