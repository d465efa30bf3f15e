/*
 * Runs clips frame by frame. Update adds unscaled time to the image's played seconds and asks the
 * installed playback whether the cycle point is reached; if so it restarts the count and raises
 * the event. The device playback answers from the time, the scripted one from releases counted per
 * image.
 */
#include "platform/vectoranim/VectorAnimation.h"

#include "engine/Console.h"
#include "engine/Time.h"
#include "platform/InstalledService.h"

namespace platform::vectoranim {

namespace {
using Installed = platform::InstalledService<IVectorPlayback, DevicePlayback, platform::ServiceThreads::MainThread>;
}

void VectorAnimation::Install(std::shared_ptr<IVectorPlayback> playback) { Installed::Install(std::move(playback)); }
std::shared_ptr<IVectorPlayback> VectorAnimation::Current() { return Installed::Current(); }

bool DevicePlayback::CycleReached(const VectorImage& image, double playedSeconds) {
    const auto& clip = image.CurrentClip();
    return !clip || playedSeconds >= static_cast<double>(clip->length);
}

bool ScriptedPlayback::CycleReached(const VectorImage& image, double) {
    // Each release is spent on one yes: two releases give cycle points on two successive asks. The
    // entry goes when its count reaches zero.
    auto released = _released.find(&image);
    if (released != _released.end() && released->second > 0) {
        if (--released->second == 0) _released.erase(released);
        return true;
    }
    return false;
}

void VectorImage::Play(ClipPtr clip) {
    if (!clip) {
        engine::Console::LogWarning("VectorImage: no clip to play", this);
        return;
    }
    _clip = std::move(clip);
    _playing = true;
    _played = 0;
}

bool VectorImage::Play(const std::string& clipName) {
    for (const auto& clip : clips) {
        if (clip && clip->name == clipName) {
            Play(clip);
            return true;
        }
    }
    engine::Console::LogWarning("VectorImage: no clip named '" + clipName + "'", this);
    return false;
}

void VectorImage::Stop() {
    _clip = nullptr;
    _playing = false;
    _played = 0;
}

std::optional<std::string> VectorImage::CurrentStateName() const {
    if (!_clip) return std::nullopt;
    return _clip->name;
}

void VectorImage::Update() {
    if (!IsPlaying()) return;
    _played += engine::Time::unscaledDeltaTime();
    if (!VectorAnimation::Current()->CycleReached(*this, _played)) return;
    // Time beyond the length is not carried over: a 1 s clip reached at 1.02 s starts its next
    // pass from 0.
    _played = 0;
    ++_cycles;
    if (!_clip->loop) _playing = false; // holds its last frame
    // Raised last, so a handler that calls Play or Stop has the final word on the state.
    onCycle.Raise();
}

} // namespace platform::vectoranim
