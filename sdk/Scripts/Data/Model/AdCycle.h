#pragma once
// Which advert comes before a game: a ring of rewarded and interstitial slots built from the remote
// interstitial share ("interstitial_rate", percent). The share becomes a simple fraction n/d; one cycle
// holds d slots, n of them interstitial, spread as evenly as the fraction allows, and the head starts at
// a random slot (the "AdCycle" generator of RandomHandler). The advert mediator reads the head before a
// play, advances it when an advert counts as watched, steps it back when it shows the other format
// instead, and rebuilds the ring whenever the remote share changes.
//
// The last share a cycle was built from is stored ("interstitialPercentage"), so a start before remote
// configuration is ready reuses it. Main thread only.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/AdType.h"

#include <cstdint>
#include <vector>

namespace VantorSDK::Scripts::Data::Model {

class AdCycle {
public:
    using AdType = Integrations::Ad::AdType;

    static constexpr const char* kInterstitialPercentagePref = "interstitialPercentage";
    static constexpr const char* kRandomName = "AdCycle";

    // Built from the remote share when remote configuration is ready, else from the stored one.
    AdCycle();
    // Keeps the share (clamped to 0..100) and builds nothing: empty until regenerated.
    explicit AdCycle(float interstitialRate);

    // The head slot; Rewarded while the cycle is empty.
    AdType Peek() const;
    void Next();
    void Back();
    // Rebuilds when the remote share differs from the one the cycle was built from (remote
    // configuration ready); whether it did.
    bool RegenerateIfRateChanged();
    // The same against a share the caller read.
    bool RegenerateIfRateChanged(float rate);

    float InterstitialRate() const { return _interstitialRate; }
    std::int32_t Position() const { return _position; }
    const std::vector<AdType>& Slots() const { return _cycle; }
    std::vector<AdType>::const_iterator begin() const { return _cycle.begin(); }
    std::vector<AdType>::const_iterator end() const { return _cycle.end(); }

    // |x − y| below a millionth of the larger, or below 8 of the smallest positive float.
    static bool ApproximatelyEqual(float x, float y);

private:
    void Generate();

    std::vector<AdType> _cycle;
    float _interstitialRate = 0;
    std::int32_t _position = 0;
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::AdCycle, "VantorSDK.Scripts.Data.Model.AdCycle")
