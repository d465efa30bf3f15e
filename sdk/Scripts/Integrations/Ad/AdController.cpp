/*
 * Decides when an advert controller may show and when it loads again. Show compares the SDK's
 * readiness with the tracked state and repairs a mismatch, PrepareNextAd turns away a load while
 * one is ready, running or waiting, and LoadWithDelay either loads at once or schedules a retry. A
 * retry moves the state to ExpBackoffDelay, then to Idle when the timer fires, and then calls the
 * derived class's DoLoadAd. BannedAdController replaces this cycle with a fixed Ready state and
 * refuses to show.
 */
#include "sdk/Scripts/Integrations/Ad/AdController.h"

#include "platform/ads/AdMediationSdk.h"
#include "runtime/Exceptions.h"
#include "runtime/Threading.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace VantorSDK::Scripts::Integrations::Ad {

using Logging::ULog;

namespace {
// Used in the member initialiser list, where the ids are copied before the constructor body can
// check anything. Without it a null pointer would be dereferenced there.
const AdUnitConfig& Checked(const std::shared_ptr<const AdUnitConfig>& units) {
    if (!units) throw rt::ArgumentNullException("adUnits");
    return *units;
}
} // namespace

AdController::AdController(const std::shared_ptr<const AdUnitConfig>& units, AdType type, InProgress adInProgress,
                           Callback watched, Callback adDismissed, const char* logName)
    : AdUnits(Checked(units)), AdInProgress(std::move(adInProgress)), AdWasWatched(std::move(watched)),
      AdWasDismissed(std::move(adDismissed)), Log(Logging::LogPrefixer::Get(logName)), Type(type),
      Sdk(platform::ads::AdMediationSdk::Current()) {
    if (!AdInProgress) throw rt::ArgumentNullException("adInProgress");
    if (!AdWasWatched) throw rt::ArgumentNullException("watched");
    if (!AdWasDismissed) throw rt::ArgumentNullException("adDismissed");
    if (AdUnits.IsEmpty()) throw rt::ArgumentException("ad unit ids empty", "adUnits");
    // Built last, after the argument checks have passed. The derived part of the controller does
    // not exist yet when the journal receives this pointer.
    Journal = std::make_unique<Data::Model::AdMetrics>(type, this);
}

// Destroying _life expires the weak pointer held by a waiting back-off timer, so its callback
// returns before it touches a member.
AdController::~AdController() = default;

void AdController::SetState(ControllerState state) {
    if (state == _controllerState) return;
    _controllerState = state;
    Log.LogVerbose("state changed to " + rt::EnumToString(state));
}

// Starting again while running restarts the stopwatch. Stopping logs a duration only if it was
// running, so a second stop, or a stop after CancelWatchTimer, writes nothing.
void AdController::SetWatchingAd(bool watching) {
    if (watching) {
        _watching = true;
        _watchStart = Now();
        return;
    }
    if (!_watching) return;
    _watching = false;
    Log.Log(fmt::format("watch duration: {:.2f} s", Now() - _watchStart));
}

bool AdController::Show(const std::string&) {
    _watching = false;
    const bool ready = AdReady();
    if (!ready && _controllerState == ControllerState::Idle) {
        Log.LogWarning("not banned, but idle with no ad ready - trigger ad load so we're not stuck");
        // Passing false counts as a failed load, so this starts a back-off rather than an
        // immediate load: 2 s when the attempt counter stood at 0.
        PrepareNextAd(false);
        return false;
    }
    if (!ready && _controllerState == ControllerState::Ready) {
        Log.LogError("ad not ready, but state is Ready. Forcing new load");
        PrepareNextAd(false);
        return false;
    }
    if (ready && _controllerState != ControllerState::Ready) {
        Log.LogError(fmt::format("AdReady = True but State = {}", rt::EnumToString(_controllerState)));
        SetState(ControllerState::Ready);
    }
    // Also reached when no ad is ready but one is loading or backing off. True therefore does not
    // promise a ready ad, and a derived Show has to test AdReady itself.
    return true;
}

void AdController::PrepareNextAd(bool lastLoadSuccessful) {
    Log.LogVerbose(fmt::format("PrepareNextAd, {}", lastLoadSuccessful ? "True" : "False"));
    if (AdReady()) {
        Log.LogError("PrepareNextAd failed - reason: [ad is already ready]");
        SetState(ControllerState::Ready);
        return;
    }
    if (_controllerState == ControllerState::LoadingAd) {
        Log.LogError("PrepareNextAd: already loading an ad");
        return;
    }
    if (_controllerState == ControllerState::ExpBackoffDelay) {
        Log.LogError(fmt::format("PrepareNextAd: already waiting for backoff ({:.2f}s so far); ignoring", Now() - _backoffStartTime));
        return;
    }
    LoadWithDelay(lastLoadSuccessful);
}

void AdController::LoadWithDelay(bool lastLoadSuccessful) {
    try {
        if (lastLoadSuccessful) {
            _numAttempts = 0;
            Log.LogVerbose("last load was successful, reset exp delay attempt counter");
        } else {
            _numAttempts += 1;
            // The exponent stops at 6: attempt 1 waits 2 s, attempt 3 waits 8 s, attempts 6 and 7
            // both wait 64 s. The counter itself goes on rising.
            const float delay = std::pow(kBACKOFF_BASE, static_cast<float>(std::min(kMAX_BACKOFF_EXPONENT, _numAttempts)));
            const auto delayMs = static_cast<double>(static_cast<long long>(delay * 1000.0f));
            Log.LogVerbose(fmt::format("will wait {:.2f} s before ad load retry #{}", delay, _numAttempts));
            _backoffStartTime = Now();
            SetState(ControllerState::ExpBackoffDelay);
            ULog::LogEvent("ad_exp_backoff", "ad_type", std::string(ToString(Type)));
            // The timer may fire after the controller is gone, so the callback holds a weak
            // pointer and tests it before using this.
            std::weak_ptr<int> alive = _life;
            (void)rt::Timers().Schedule(delayMs, [this, alive] {
                if (!alive.lock()) return;
                const float waited = Now() - _backoffStartTime;
                Log.Log(fmt::format("waited {:.2f} s before retry attempt #{}", waited, _numAttempts));
                SetState(ControllerState::Idle);
                DoLoadAd(waited);
            });
            return;
        }
    } catch (...) {
        // After a failure here control falls through to the lines below, so the state returns to
        // Idle and the load starts without a delay.
        Log.Log(std::current_exception(), Log.PrependMessage() + ":LoadWithDelay");
    }
    SetState(ControllerState::Idle);
    DoLoadAd(0);
}

// Searches from the last pointer back. The pointers themselves must not be null, though the
// optionals may be empty. If no candidate qualifies, the stored waterfall is cleared rather than
// kept.
void AdController::UpdateWaterfall(std::initializer_list<const std::optional<platform::ads::WaterfallInfo>*> oldestFirst) {
    std::optional<platform::ads::WaterfallInfo> newest;
    for (auto it = std::rbegin(oldestFirst); it != std::rend(oldestFirst); ++it) {
        const auto& candidate = **it;
        if (candidate && (!candidate->Name.empty() || candidate->LatencyMillis != 0)) {
            newest = candidate;
            break;
        }
    }
    _lastKnownWaterfall = std::move(newest);
}

// The pointer refers to the string inside info, so it is valid only while that info lives
// unchanged.
const char* AdController::NetworkOrEmpty(const std::optional<platform::ads::AdInfo>& info) {
    return info && info->NetworkName ? info->NetworkName->c_str() : "";
}

std::string AdController::DisplayLine(const std::optional<platform::ads::AdInfo>& info) {
    const std::string network = info && info->NetworkName ? *info->NetworkName : std::string("unknown network");
    const std::string creative = info && info->CreativeIdentifier ? *info->CreativeIdentifier : std::string("unknown cid");
    return "display " + network + ":" + creative;
}

// One exception ends the rest of the passed function. Steps that must run regardless of each other
// need separate calls.
void AdController::Guarded(const char* source, const std::function<void()>& callbacks) {
    try {
        callbacks();
    } catch (...) {
        Log.Log(std::current_exception(), source);
    }
}

namespace {
// The base constructor refuses empty callbacks, so the banned controller passes functions that do
// nothing.
void NoProgress(int) {}
void Nothing() {}
} // namespace

// The base and its journal see the type as Banned, while _adType keeps the replaced format for the
// log and the event. The ids must still be present and non-empty.
BannedAdController::BannedAdController(const std::shared_ptr<const AdUnitConfig>& units, AdType type)
    : AdController(units, AdType::Banned, &NoProgress, &Nothing, &Nothing, "BannedAdController"), _adType(type) {
    SetState(ControllerState::Ready);
}

bool BannedAdController::Show(const std::string&) {
    Log.Log(fmt::format("do not show {} ad, ID is NA", ToString(_adType)));
    ULog::LogEvent("ad_id_is_na", "ad_type", std::string(ToString(_adType)));
    return false;
}

} // namespace VantorSDK::Scripts::Integrations::Ad
