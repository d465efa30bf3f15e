#pragma once
// The legacy animation component: clips by name, played one at a time. Nothing moves: a clip counts as
// playing from its Play until its length has passed in scaled time (a looping clip until Stop or the
// next Play). Every play is recorded in order, so that tests can read which clips ran.
#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {

class AnimationClip;

class Animation final : public Component {
public:
    // Adds (or replaces) the clip under the name; the first clip added becomes the default clip.
    void AddClip(AnimationClip* clip, const std::string& name);
    int GetClipCount() const { return static_cast<int>(_clips.size()); }
    // Null when there is no clip of that name.
    AnimationClip* GetClip(const std::string& name) const;
    AnimationClip* clip() const;

    // Starts the named clip from its beginning; an unknown name logs a warning and answers false.
    bool Play(const std::string& name);
    // The default clip; false without one.
    bool Play();
    void Stop();
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;

    // The names of every clip started, in order.
    const std::vector<std::string>& played() const { return _played; }

    // Lets go of its clips, woken or not.
    ~Animation() override;

private:
    struct Entry {
        std::string name;
        Ref<AnimationClip> clip;
    };
    const Entry* Find(const std::string& name) const;

    std::vector<Entry> _clips;
    Ref<AnimationClip> _default;
    std::string _current;
    double _startedAt = 0;
    std::vector<std::string> _played;
};

} // namespace engine
