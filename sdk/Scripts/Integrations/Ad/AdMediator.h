#pragma once
// The advert service, as far as the rest of the SDK reads it so far: whether an advert was just being
// watched (set when one starts, cleared 5 seconds after it ends).
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/Singleton.h"

namespace VantorSDK::Scripts::Integrations::Ad {

class AdMediator : public General::Singleton<AdMediator> {
public:
    bool WasWatchingAd() const { return _wasWatchingAd; }
    void SetWasWatchingAd(bool value) { _wasWatchingAd = value; }

private:
    bool _wasWatchingAd = false;
};

} // namespace VantorSDK::Scripts::Integrations::Ad

RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::AdMediator, "VantorSDK.Scripts.Integrations.Ad.AdMediator")
