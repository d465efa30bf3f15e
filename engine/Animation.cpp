/*
 * Keeps clips by name and works out from the clock whether the current one is still running.
 * Playing only stores the name and start time, and nothing here updates per frame, so a clip's end
 * shows up only when IsPlaying is asked. Each entry holds its clip by a count, given back on
 * replacement and on destruction.
 */
#include "engine/Animation.h"

#include "engine/AnimationClip.h"
#include "engine/Console.h"
#include "engine/Time.h"

namespace engine {

Animation::~Animation() {
    for (auto& entry : _clips) AnimationClip::Release(entry.clip.Get());
}

void Animation::AddClip(AnimationClip* clip, const std::string& name) {
    // Held before the old clip is released: re-adding a clip under its own name could otherwise
    // drop its count to zero and destroy it.
    AnimationClip::Hold(clip);
    for (auto& entry : _clips) {
        if (entry.name == name) {
            AnimationClip::Release(entry.clip.Get());
            entry.clip = clip;
            return;
        }
    }
    _clips.push_back({name, Ref<AnimationClip>(clip)});
    if (!_default) _default = clip;
}

AnimationClip* Animation::clip() const { return _default.Get(); }

const Animation::Entry* Animation::Find(const std::string& name) const {
    for (const auto& entry : _clips)
        if (entry.name == name && entry.clip) return &entry;
    return nullptr;
}

AnimationClip* Animation::GetClip(const std::string& name) const {
    const auto* entry = Find(name);
    return entry ? entry->clip.Get() : nullptr;
}

bool Animation::Play(const std::string& name) {
    if (!Find(name)) {
        Console::LogWarning("The animation state " + name + " could not be played because it couldn't be found!");
        return false;
    }
    _current = name;
    _startedAt = Time::timeAsDouble();
    _played.push_back(name);
    return true;
}

bool Animation::Play() {
    for (const auto& entry : _clips)
        if (entry.clip && entry.clip.Get() == _default.Get()) return Play(entry.name);
    return false;
}

void Animation::Stop() { _current.clear(); }

bool Animation::IsPlaying(const std::string& name) const {
    if (_current.empty() || _current != name) return false;
    const auto* entry = Find(name);
    if (!entry) return false;
    if (entry->clip->isLooping()) return true;
    // A clip of length 0.5 started at 10.0 is playing at 10.25 but not at 10.5, though _current
    // still names it.
    return Time::timeAsDouble() - _startedAt < entry->clip->length();
}

bool Animation::isPlaying() const { return !_current.empty() && IsPlaying(_current); }

} // namespace engine
