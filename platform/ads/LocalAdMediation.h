#pragma once
// The mediation SDK of this build: no advert network is part of it, so no advert is ever shown; the
// device query answers the development setting of the run (a physical device unless it says otherwise).
#include "platform/ads/IAdMediation.h"

#include <atomic>

namespace platform::ads {

class LocalAdMediation : public IAdMediation {
public:
    bool IsPhysicalDevice() override { return _physical.load(std::memory_order_relaxed); }
    bool ShowRewardedAd(EndedCallback) override { return false; }
    void AbandonAd() override {}

    void SetPhysicalDevice(bool physical) { _physical.store(physical, std::memory_order_relaxed); }

private:
    std::atomic<bool> _physical{true};
};

} // namespace platform::ads
