#pragma once
// Test support: the backend connection's fixture with the advert mediator made ready over the scripted
// advert SDK (AdvertTestSupport.h).
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"
#include "sdk/Scripts/Integrations/Ad/AdvertTestSupport.h"
#include "sdk/Scripts/UI/TermsBackendTestFixture.h"

namespace VantorSDK::Scripts::FirebaseScripts::backendtest {

class AdvertBackendTestFixture : public TermsBackendTestFixture {
protected:
    // The advert mediator ready over the scripted SDK, the server answering "getGameAdUnitIdList" with
    // its ids. Needs a booted, ready connection; false when the mediator did not get there.
    bool ReadyAdverts(const char* banner = "NA") {
        backend->SetReply(Integrations::Ad::AdMediator::kGET_AD_UNIT_ID_LIST_FUNCTION_NAME,
                          nlohmann::ordered_json{{"rewarded", "r-1"}, {"interstitial", "i-1"}, {"banner", banner}});
        backend->SetReply("termsAgreement", nlohmann::ordered_json{{"ok", true}});
        auto* mediator = Integrations::Ad::AdMediator::Instance();
        // A mediator that started before the server's answer was set hears the ids as a reward
        // configuration would bring them.
        if (!RunUntil([&] { return mediator->Cycle() != nullptr; })) return false;
        fx.Frames(2);
        Integrations::Ad::testing::PrepareAdverts(*ads, banner);
        return RunUntil([] { return Integrations::Ad::testing::AdvertsReady(); });
    }
};

} // namespace VantorSDK::Scripts::FirebaseScripts::backendtest
