/*
 * Has the current engine's object registry construct the clip, whose constructor is private, then
 * names it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/Engine.h"
#include "engine/EngineAccess.h"

namespace engine {

AudioClip* AudioClip::Create(std::string name, float length) {
    auto* clip = Engine::Current().objects(detail::Key()).Create<AudioClip>(length);
    clip->SetName(std::move(name));
    return clip;
}

} // namespace engine
