#pragma once
// A sound asset: a name and a length. Nothing is heard in a headless run.
#include "engine/Object.h"

#include <string>

namespace engine {

class AudioClip final : public Object {
public:
    // An engine-owned clip; a negative length counts as 0.
    static AudioClip* Create(std::string name, float length = 1.0f);
    float length() const { return _length; }

private:
    friend class ObjectRegistry;
    explicit AudioClip(float length) : _length(length < 0 ? 0 : length) {}
    float _length;
};

} // namespace engine
