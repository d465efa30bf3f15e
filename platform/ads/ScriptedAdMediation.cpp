#include "platform/ads/ScriptedAdMediation.h"

#include "runtime/Threading.h"

#include <memory>

namespace platform::ads {

bool ScriptedAdMediation::IsPhysicalDevice() {
    std::lock_guard lock(_deviceMutex);
    ++_queries;
    if (_failure) throw AdMediationException(*_failure);
    return _physical;
}

bool ScriptedAdMediation::ShowRewardedAd(EndedCallback ended) {
    ++_showCalls;
    if (_ending == Ending::Throws) throw rt::InvalidOperationException("scripted advert failure");
    if (_ending == Ending::NotShown || _onScreen) return false;
    _onScreen = std::move(ended);
    if (_ending == Ending::Watched || _ending == Ending::Dismissed) {
        // Ends in the next frame, as an SDK's callback arrives: the frame's callbacks run on the main thread.
        const bool watched = _ending == Ending::Watched;
        std::weak_ptr<int> alive = _life;
        rt::OnNextFrame([this, alive, watched] {
            if (alive.lock()) EndAd(watched);
        });
    }
    return true;
}

void ScriptedAdMediation::AbandonAd() { _onScreen = nullptr; }

bool ScriptedAdMediation::EndAd(bool watched) {
    if (!_onScreen) return false;
    auto ended = std::move(_onScreen);
    _onScreen = nullptr;
    ended(watched ? AdEnding::Watched : AdEnding::Dismissed);
    return true;
}

void ScriptedAdMediation::SetPhysicalDevice(bool physical) {
    std::lock_guard lock(_deviceMutex);
    _physical = physical;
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
