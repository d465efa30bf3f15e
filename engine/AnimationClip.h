#pragma once
// An animation clip asset: a name, a length in seconds and whether it loops. No curves: the headless
// engine only keeps the state that code asks about.
#include "engine/Object.h"

#include <string>

namespace engine {

class AnimationClip final : public Object {
public:
    // An engine-owned clip.
    static AnimationClip* Create(std::string name, float length, bool loop = false);

    float length() const { return _length; }
    bool isLooping() const { return _loop; }

private:
    friend class Engine;
    AnimationClip(float length, bool loop) : _length(length), _loop(loop) {}
    float _length;
    bool _loop;
};

} // namespace engine
