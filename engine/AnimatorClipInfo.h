#pragma once
// A clip that an animator layer is playing, with its blend weight.
namespace engine {

class AnimationClip;

struct AnimatorClipInfo {
    AnimationClip* clip = nullptr;
    float weight = 1;
};

} // namespace engine
