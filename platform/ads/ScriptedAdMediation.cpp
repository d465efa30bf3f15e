/*
 * Plays back a test's script in place of a real advert SDK. The Begin hooks look up what was
 * scripted for a format, then schedule the answer through Later, keep it until the test releases
 * it, or drop it. FinishInitialization, FinishLoad, ReleaseShow, EndAd and RefreshBanner give
 * their answers within the call itself. Loads, readiness and shows are kept in arrays indexed by
 * the AdFormat value, so the formats do not affect each other. Only the state of the
 * physical-device query is under a mutex.
 */
#include "platform/ads/ScriptedAdMediation.h"

#include "runtime/Threading.h"

#include <memory>

namespace platform::ads {

ScriptedAdMediation::LoadResult ScriptedAdMediation::LoadResult::Filled(std::optional<std::string> network) {
    LoadResult result;
    result.kind = Kind::Fill;
    result.info.NetworkName = std::move(network);
    result.info.CreativeIdentifier = "scripted-creative";
    return result;
}

ScriptedAdMediation::LoadResult ScriptedAdMediation::LoadResult::NotFilled(int code, std::string message) {
    LoadResult result;
    result.kind = Kind::NoFill;
    result.error.Code = code;
    result.error.Message = std::move(message);
    return result;
}

bool ScriptedAdMediation::IsPhysicalDevice() {
    std::lock_guard lock(_deviceMutex);
    ++_queries;
    if (_failure) throw AdMediationException(*_failure);
    return _physical;
}

void ScriptedAdMediation::BeginInitialization() {
    ++_attempts;
    // One entry per attempt, added before the switch, so an attempt that throws takes an index
    // too. With Held and then Succeeds the list is {true, false}: attempt 0 can be finished by the
    // test, attempt 1 cannot.
    _heldAttempts.push_back(_initialization == Initialization::Held);
    switch (_initialization) {
    case Initialization::Throws: throw AdMediationException("scripted initialisation failure");
    case Initialization::Held: return;
    case Initialization::Succeeds:
    case Initialization::Fails: {
        const bool success = _initialization == Initialization::Succeeds;
        Later(0, [this, success] { AdNetworkStandIn::FinishInitialization(success); });
        return;
    }
    }
}

bool ScriptedAdMediation::FinishInitialization(int attempt, bool success) {
    if (attempt < 0 || attempt >= static_cast<int>(_heldAttempts.size()) || !_heldAttempts[static_cast<size_t>(attempt)])
        return false;
    // Cleared first, so that a second call for the same attempt returns false.
    _heldAttempts[static_cast<size_t>(attempt)] = false;
    AdNetworkStandIn::FinishInitialization(success);
    return true;
}

// A queued result goes before the default. With one NoFill queued and a Fill as default, the first
// load fails and later ones fill. A Never result uses up its place in the queue but does not enter
// _pending, so FinishLoad cannot answer that load later.
void ScriptedAdMediation::BeginLoad(AdFormat format, const std::string& adUnitId) {
    auto& queued = _queued[static_cast<size_t>(format)];
    const auto& byDefault = _defaultLoad[static_cast<size_t>(format)];
    if (queued.empty() && !byDefault) {
        _pending[static_cast<size_t>(format)].push_back(adUnitId);
        return;
    }
    LoadResult result = queued.empty() ? *byDefault : std::move(queued.front());
    if (!queued.empty()) queued.pop_front();
    if (result.kind == LoadResult::Kind::Never) return;
    Later(0, [this, format, adUnitId, result] { Answer(format, adUnitId, result); });
}

bool ScriptedAdMediation::FinishLoad(AdFormat format, LoadResult result) {
    auto& pending = _pending[static_cast<size_t>(format)];
    if (pending.empty()) return false;
    // Copied and removed before answering: the reference would not survive pop_front, and a load
    // begun during the answer must queue behind the others.
    const std::string adUnitId = pending.front();
    pending.pop_front();
    Answer(format, adUnitId, result);
    return true;
}

// Never matches neither branch, so a pending load finished with it is dropped without an answer.
void ScriptedAdMediation::Answer(AdFormat format, const std::string& adUnitId, const LoadResult& result) {
    if (result.kind == LoadResult::Kind::Fill)
        Fill(format, adUnitId, result.info);
    else if (result.kind == LoadResult::Kind::NoFill)
        NoFill(format, adUnitId, result.error);
}

bool ScriptedAdMediation::IsAdReady(AdFormat format, const std::string& adUnitId) {
    // Tests whether a value is set, not the value itself: a scripted false is returned as false.
    if (auto ready = _readiness[static_cast<size_t>(format)]) return *ready;
    return AdNetworkStandIn::IsAdReady(format, adUnitId);
}

void ScriptedAdMediation::ShowAd(AdFormat format, const std::string& adUnitId, const std::optional<std::string>& placement,
                                 const std::optional<std::string>& customData) {
    // Counted before the throw, so ShowCalls includes shows that failed here.
    ++_showCalls;
    if (_throwOnShow) throw rt::InvalidOperationException("scripted advert failure");
    AdNetworkStandIn::ShowAd(format, adUnitId, placement, customData);
}

void ScriptedAdMediation::BeginShow(AdFormat format, const std::string& adUnitId) {
    _onScreen = true;
    ShowScript script;
    if (auto& scripted = _scripts[static_cast<size_t>(format)]) {
        script = *scripted;
    } else {
        script.steps = {ShowStep::Displayed};
        if (format == AdFormat::Rewarded) script.steps.push_back(ShowStep::Reward);
        script.steps.push_back(ShowStep::Hidden);
    }
    // The steps are copied either way, so scripting the format anew does not change a show already
    // begun.
    if (script.held) {
        _held = HeldShow{format, adUnitId, script.steps};
        return;
    }
    Later(0, [this, format, adUnitId, steps = script.steps] { Play(format, adUnitId, steps); });
}

bool ScriptedAdMediation::ReleaseShow() {
    if (!_held) return false;
    HeldShow held = std::move(*_held);
    // Emptied before playing, so a show begun during the steps can be held in its turn.
    _held.reset();
    Play(held.format, held.adUnitId, held.steps);
    return true;
}

void ScriptedAdMediation::Play(AdFormat format, const std::string& adUnitId, const std::vector<ShowStep>& steps) {
    for (auto step : steps) {
        // Cleared before the step is reported, so code run by Step already sees the advert as
        // closed. Steps with neither Hidden nor DisplayFailed leave it on screen.
        if (step == ShowStep::Hidden || step == ShowStep::DisplayFailed) _onScreen = false;
        Step(format, adUnitId, step);
    }
}

bool ScriptedAdMediation::RefreshBanner(const std::string& adUnitId, LoadResult result) {
    if (!HasBanner(adUnitId)) return false;
    Answer(AdFormat::Banner, adUnitId, result);
    return true;
}

// Replaces the readiness and show script set earlier for both full-screen formats. _throwOnShow is
// worked out afresh each time, so Watched after Throws makes shows work again.
void ScriptedAdMediation::ScriptEnding(Ending ending) {
    _throwOnShow = ending == Ending::Throws;
    for (auto format : {AdFormat::Rewarded, AdFormat::Interstitial}) {
        const auto index = static_cast<size_t>(format);
        _readiness[index] = ending == Ending::NotShown ? std::optional<bool>(false) : std::nullopt;
        switch (ending) {
        case Ending::Held: _scripts[index] = ShowScript{{ShowStep::Displayed}, true}; break;
        case Ending::Watched: _scripts[index] = ShowScript{{ShowStep::Displayed, ShowStep::Reward, ShowStep::Hidden}, false}; break;
        case Ending::Dismissed:
            _scripts[index] = ShowScript{{ShowStep::Displayed, ShowStep::PlayerLeaves, ShowStep::Hidden}, false};
            break;
        case Ending::NotShown:
        case Ending::Throws: _scripts[index].reset(); break;
        }
    }
}

// Adds the ending to the held steps and plays them all: {Displayed} becomes Displayed, Reward,
// Hidden when watched. It suits scripts that do not close the advert themselves; ReleaseShow plays
// the steps as they stand.
bool ScriptedAdMediation::EndAd(bool watched) {
    if (!_held) return false;
    HeldShow held = std::move(*_held);
    _held.reset();
    if (watched) {
        held.steps.push_back(ShowStep::Reward);
    } else {
        held.steps.push_back(ShowStep::PlayerLeaves);
    }
    held.steps.push_back(ShowStep::Hidden);
    Play(held.format, held.adUnitId, held.steps);
    return true;
}

void ScriptedAdMediation::SetPhysicalDevice(bool physical) {
    std::lock_guard lock(_deviceMutex);
    _physical = physical;
    // An answer replaces a scripted failure, which would otherwise keep taking precedence in
    // IsPhysicalDevice.
    _failure.reset();
}

void ScriptedAdMediation::SetPhysicalDeviceFailure(std::string message) {
    std::lock_guard lock(_deviceMutex);
    _failure = std::move(message);
}

int ScriptedAdMediation::PhysicalDeviceQueries() const {
    std::lock_guard lock(_deviceMutex);
    return _queries;
}

} // namespace platform::ads
