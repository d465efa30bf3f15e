#include "engine/AnimationClip.h"

#include "engine/Engine.h"

namespace engine {

AnimationClip* AnimationClip::Create(std::string name, float length, bool loop) {
    auto* clip = Engine::Current().CreateObject<AnimationClip>(length < 0 ? 0.0f : length, loop);
    clip->SetName(std::move(name));
    return clip;
}

} // namespace engine
