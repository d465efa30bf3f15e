/*
 * Turns an interstitial percentage into a ring of advert slots and keeps a head position that
 * walks it in both directions. Both Generate and the comparison in RegenerateIfRateChanged work on
 * the clamped share, so out-of-range input can't cause repeated rebuilds. Generate replaces the
 * slots, stores the share and draws a new head.
 */
#include "sdk/Scripts/Data/Model/AdCycle.h"

#include "engine/PlayerPrefs.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/General/Fraction.h"
#include "sdk/Scripts/General/RandomHandler.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace VantorSDK::Scripts::Data::Model {

using Logging::ULog;

namespace {
// Null covers both a configuration that isn't created and one that isn't ready; callers then keep
// the share they have.
FirebaseScripts::RemoteConfig* ReadyRemoteConfig() {
    if (!FirebaseScripts::RemoteConfig::IsCreated()) return nullptr;
    auto* config = FirebaseScripts::RemoteConfig::Instance();
    return config && config->IsReady() ? config : nullptr;
}
// NaN is caught first because it compares false with both bounds, so clamp would return it
// unchanged.
float Clamped(float rate) { return std::isnan(rate) ? 0.0f : std::clamp(rate, 0.0f, 100.0f); }
const char* Letter(AdCycle::AdType type) { return type == AdCycle::AdType::Interstitial ? "I" : "R"; }
} // namespace

AdCycle::AdCycle() {
    // With nothing stored the share is 0, so a first start without remote configuration shows
    // rewarded adverts alone.
    float rate = engine::PlayerPrefs::GetFloat(kInterstitialPercentagePref, 0.0f);
    if (auto* remote = ReadyRemoteConfig())
        rate = remote->InterstitialRate();
    else
        ULog::LogVerbose(fmt::format("AdCycle: creating cycle using stored rate {:.2f}", rate / 100.0f));
    _interstitialRate = Clamped(rate);
    Generate();
}

AdCycle::AdCycle(float interstitialRate) : _interstitialRate(Clamped(interstitialRate)) {}

bool AdCycle::ApproximatelyEqual(float x, float y) {
    // The second term keeps the tolerance above zero: for 0 and 0 the strict comparison would
    // otherwise be false.
    const float tolerance = std::max(0.000001f * std::max(std::fabs(x), std::fabs(y)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(x - y) < tolerance;
}

AdCycle::AdType AdCycle::Peek() const {
    if (_cycle.empty()) return AdType::Rewarded;
    return _cycle[static_cast<size_t>(_position) % _cycle.size()];
}

void AdCycle::Next() {
    if (!_cycle.empty()) _position = static_cast<std::int32_t>((static_cast<size_t>(_position) + 1) % _cycle.size());
    ULog::LogVerbose(fmt::format("AdCycle: advanced to ad #{}; {} is next", _position, Integrations::Ad::ToString(Peek())));
}

void AdCycle::Back() {
    if (!_cycle.empty()) {
        const auto n = static_cast<std::int32_t>(_cycle.size());
        // Adding n before subtracting keeps the remainder from going negative: in a ring of 5,
        // position 0 gives (0 + 5 - 1) % 5 = 4.
        _position = (_position % n + n - 1) % n;
    }
    ULog::LogVerbose(fmt::format("AdCycle: rewind to ad #{}; {} is next", _position, Integrations::Ad::ToString(Peek())));
}

bool AdCycle::RegenerateIfRateChanged() {
    auto* remote = ReadyRemoteConfig();
    return remote && RegenerateIfRateChanged(remote->InterstitialRate());
}

bool AdCycle::RegenerateIfRateChanged(float rate) {
    rate = Clamped(rate);
    // Compared after clamping, so 140 counts as unchanged for a ring built from 100.
    if (ApproximatelyEqual(rate, _interstitialRate)) return false;
    ULog::LogVerbose("AdCycle: Different rate, start a new cycle!");
    _interstitialRate = rate;
    Generate();
    return true;
}

void AdCycle::Generate() {
    _cycle.clear();
    engine::PlayerPrefs::SetFloat(kInterstitialPercentagePref, _interstitialRate);
    engine::PlayerPrefs::Save();

    const float a = _interstitialRate / 100.0f;
    const auto fraction = Helper::Fraction::Parse(static_cast<double>(a));
    const std::int32_t n = fraction.Numerator;
    const std::int32_t d = fraction.Denominator;
    ULog::LogVerbose(fmt::format("AdCycle: creating new cycle with params rate={:.2f},kRew={},kInter={}", a, d - n, n));
    if (d > 20) ULog::LogError(fmt::format("cycle length is {}; this seems awfully high... ", d));

    if (d >= 1) {
        _cycle.reserve(static_cast<size_t>(d));
        std::int32_t rewarded = 0;
        // b and c say how far each format lags behind its share of the slots placed so far, and
        // the one further behind gets the slot. At 25 percent: slot 0 ties at 0 and goes to
        // rewarded; slot 1 has b = -0.25, c = 0.25, so interstitial; slots 2 and 3 have b = 0.5
        // and 0.25, so rewarded. The ring is R,I,R,R.
        for (std::int32_t i = 0; i < d; ++i) {
            const auto slot = static_cast<float>(i);
            const float b = (1.0f - a) * slot - static_cast<float>(rewarded);
            const float c = a * slot - static_cast<float>(i - rewarded);
            AdType type;
            if (ApproximatelyEqual(b, c))
                type = a > 0.5f ? AdType::Interstitial : AdType::Rewarded;
            else
                type = b >= c ? AdType::Rewarded : AdType::Interstitial;
            if (type == AdType::Rewarded) ++rewarded;
            _cycle.push_back(type);
        }
    }

    if (d >= 20) {
        ULog::LogVerbose(fmt::format("AdCycle: cycle length is {}! Interstitial rate: {:.2f}", d, _interstitialRate));
    } else {
        std::string slots;
        for (auto type : _cycle) slots += (slots.empty() ? "" : ",") + std::string(Letter(type));
        ULog::LogVerbose("AdCycle: Created cycle of " + slots);
    }
    // An empty ring skips the draw, so it takes no number from the named generator.
    _position = _cycle.empty() ? 0
                               : Helper::RandomHandler::GetRandomInt(0, static_cast<int>(_cycle.size()), std::string(kRandomName));
}

} // namespace VantorSDK::Scripts::Data::Model
