/*
 * Runs a full-screen advert through repeated cycles of loading, showing and loading again, driven
 * by callbacks of the advert SDK. The load step asks for an advert, the callbacks move the state
 * to ready or idle, and a failure of either kind queues the next load. Readiness is asked of the
 * SDK itself and not read from the state. One start time serves the wait time, the journal's load
 * durations and the not-ready log, so each path must read it before resetting it.
 */
#include "sdk/Scripts/Integrations/Ad/FullScreenAdController.h"

#include "runtime/Exceptions.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <fmt/format.h>

namespace VantorSDK::Scripts::Integrations::Ad {

using Logging::ULog;
using platform::ads::AdInfo;
using platform::ads::ErrorInfo;

FullScreenAdController::FullScreenAdController(const std::shared_ptr<const AdUnitConfig>& units, AdType type,
                                               platform::ads::AdFormat format, InProgress adInProgress, Callback watched,
                                               Callback adDismissed, const char* logName, const char* displayedPrefix)
    : AdController(units, type, std::move(adInProgress), std::move(watched), std::move(adDismissed), logName),
      _format(format), _displayedPrefix(displayedPrefix) {}

void FullScreenAdController::SubscribeShared() {
    // The events belong to the format and not to one advert unit, so each handler compares the id
    // first. The handlers capture this, so the subscriptions must not outlive the controller.
    auto& events = Events();
    using InfoHandler = rt::Delegate<const std::string&, const AdInfo&>;
    Keep(events.OnAdLoaded.Subscribe(InfoHandler([this](const std::string& id, const AdInfo& info) {
        if (IsMine(id)) OnAdLoaded(info);
    })));
    Keep(events.OnAdLoadFailed.Subscribe(rt::Delegate<const std::string&, const ErrorInfo&>(
        [this](const std::string& id, const ErrorInfo& error) {
            if (IsMine(id)) OnAdLoadFailed(error);
        })));
    Keep(events.OnAdDisplayed.Subscribe(InfoHandler([this](const std::string& id, const AdInfo& info) {
        if (!IsMine(id)) return;
        const std::string network = info.NetworkName.value_or("");
        Log.Log(std::string(_displayedPrefix) + info.AdUnitIdentifier + "], Network: [" + network + "]");
        ULog::LogEvent("ad_displayed", {{"ad_type", ToString(Type)}, {"ad_network_name", network}});
    })));
    Keep(events.OnAdClicked.Subscribe(InfoHandler([this](const std::string& id, const AdInfo& info) {
        if (!IsMine(id)) return;
        Log.Log("AdClicked");
        ULog::LogEvent("ad_click_evt", {{"ad_type", ToString(Type)}, {"ad_network_name", info.NetworkName.value_or("")}});
    })));
}

// Stays false until this controller has requested a load, even if the SDK already holds an advert
// for the unit.
bool FullScreenAdController::AdReady() { return FirstLoadRequestedFlag && Sdk->IsAdReady(_format, AdUnitId()); }

bool FullScreenAdController::AdVisible() const {
    // Code that works through the base class must know the format before asking, since the banner
    // answers this call normally.
    throw rt::NotImplementedException("AdVisible is not supported by full-screen adverts");
}

float FullScreenAdController::AdWaitTime() const { return State() == ControllerState::LoadingAd ? Now() - _startLoadTime : 0; }

void FullScreenAdController::DoLoadAd(float timeWaited) {
    // An advert already held needs no request, so this path brings no load callback and leaves the
    // start time alone.
    if (AdReady()) {
        Log.LogVerbose("DoLoadAd: ad is already ready (current state is " + rt::EnumToString(State()));
        SetState(ControllerState::Ready);
        return;
    }
    Log.LogVerbose("loading ad");
    // Set before the request: a callback raised from inside LoadAd would otherwise have its new
    // state overwritten.
    SetState(ControllerState::LoadingAd);
    ULog::LogEvent("ad_load", "ad_type", std::string(ToString(Type)));
    // Time already waited is counted by moving the start back: with 3 s waited at time 100 the
    // start is 97, so at 105 the wait reads 8 s.
    _startLoadTime = Now() - timeWaited;
    Sdk->LoadAd(_format, AdUnitId());
    FirstLoadRequestedFlag = true;
}

bool FullScreenAdController::Show(const std::string& customData) {
    if (!AdController::Show(customData)) return false;
    if (AdReady()) {
        Journal->LogShowReady();
        ULog::LogEvent("ad_show", {{"ad_type", ToString(Type)}, {"ad_network_name", NetworkOrEmpty(LastLoadedAdInfo())}});
        Log.Log("ad is ready! Now showing.");
        // Must precede ShowAd, because a display failure clears the flag and a later write of 1
        // would undo that.
        AdInProgress(1);
        try {
            Sdk->ShowAd(_format, AdUnitId(), std::nullopt,
                        customData.empty() ? std::nullopt : std::optional<std::string>(customData));
        } catch (...) {
            // No advert is on screen: the stored flag would skip the next play's advert as after a crash.
            AdInProgress(0);
            throw;
        }
        Log.LogVerbose(DisplayLine(LastLoadedAdInfo()));
        SetWatchingAd(true);
        return true;
    }
    Journal->LogNotReady();
    // The start time is also reset when a load ends, so after a failure this is the time since
    // that failure, not since the request.
    Log.LogLong(fmt::format("AD NOT READY (waiting {:.2f} s); State: {}", Now() - _startLoadTime, rt::EnumToString(State())));
    // A single miss stays out of the warnings. The ratio is a fraction, so 0.75 prints as 75.00%.
    if (Journal->ConsecutiveNotReadyCount() > 1)
        Log.LogWarning(fmt::format("Not ready {} times. Avg load {:.2f}s. Success ratio {:.2f}%", Journal->ConsecutiveNotReadyCount(),
                                   Journal->AverageLoadTime(), Journal->SuccessRatio() * 100.0f));
    return false;
}

void FullScreenAdController::OnAdLoaded(const AdInfo& info) {
    SetLastLoadedAdInfo(info);
    UpdateWaterfall({&LastKnownWaterfall(), &info.Waterfall});
    SetState(ControllerState::Ready);
    // The duration is taken before the next line restarts the clock.
    Journal->LogLoadSuccess(&info, Now() - _startLoadTime);
    _startLoadTime = Now();
}

void FullScreenAdController::OnAdLoadFailed(const ErrorInfo& error) {
    UpdateWaterfall({&LastKnownWaterfall(), &error.Waterfall});
    Journal->LogLoadFailure(&error, Now() - _startLoadTime);
    _startLoadTime = Now();
    SetState(ControllerState::Idle);
    // False asks for a back-off, so a unit that keeps failing is not requested again immediately.
    PrepareNextAd(false);
}

void FullScreenAdController::OnAdDisplayFailed(const ErrorInfo& error, const AdInfo& info, const char* source,
                                               bool reloadAtOnce) {
    SetState(ControllerState::Idle);
    SetWatchingAd(false);
    UpdateWaterfall({&LastKnownWaterfall(), &info.Waterfall, &error.Waterfall});
    Journal->LogDisplayFailure(&info, &error);
    // Both calls share one guarded block, so if clearing the flag throws, the advert is not
    // counted as watched. The state is already idle when they run.
    Guarded(source, [this] {
        AdInProgress(0);
        AdWasWatched();
    });
    PrepareNextAd(reloadAtOnce);
}

} // namespace VantorSDK::Scripts::Integrations::Ad
