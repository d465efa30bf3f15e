#include "engine/audio/AudioClip.h"

#include "engine/Engine.h"

namespace engine {

AudioClip* AudioClip::Create(std::string name, float length) {
    auto* clip = Engine::Current().CreateObject<AudioClip>(length);
    clip->SetName(std::move(name));
    return clip;
}

} // namespace engine
