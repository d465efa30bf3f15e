/*
 * Creates clips, counts their holders and stores their events and curves. Events stay sorted by
 * time; a curve is identified by its path and property, and sampling writes curve values straight
 * to the transforms under a given root. The last Release of a held clip destroys it, so each Hold
 * needs one matching Release.
 */
#include "engine/AnimationClip.h"

#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <algorithm>

namespace engine {

AnimationClip* AnimationClip::Create(std::string name, float length, bool loop) {
    // A negative length becomes 0, which keeps the clamp range in AddEvent valid.
    auto* clip = Engine::Current().objects(detail::Key()).Create<AnimationClip>(length < 0 ? 0.0f : length, loop);
    clip->SetName(std::move(name));
    return clip;
}

void AnimationClip::Hold(AnimationClip* clip) {
    if (clip) ++clip->_holders;
}

// A clip that was never held stays at zero and is left alone; with two holders, the first Release
// only brings the count to 1.
void AnimationClip::Release(AnimationClip* clip) {
    // Called from destructors, while the registry frees objects: the clip goes in the destroy pass.
    if (clip && clip->_holders > 0 && --clip->_holders == 0 && Engine::TryCurrent()) Object::Destroy(clip);
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Clamped before the search, which must see the stored time: in a clip of length 2, an event
    // at 3 goes in at 2. Events of equal time keep the order they were added in.
    event.time = std::clamp(event.time, 0.0f, _length);
    event.clip = this;
    auto at = std::upper_bound(_events.begin(), _events.end(), event.time,
                               [](float time, const AnimationEvent& e) { return time < e.time; });
    _events.insert(at, std::move(event));
}

void AnimationClip::SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    for (auto& binding : _curves) {
        if (binding.path == path && binding.property == property) {
            binding.curve = std::move(curve);
            return;
        }
    }
    _curves.push_back({std::move(path), property, std::move(curve)});
}

void AnimationClip::SampleAnimation(GameObject* root, float time) const {
    if (!root) return;
    for (const auto& binding : _curves) {
        // An empty path means the root itself; a binding whose path finds nothing is skipped.
        Transform* target = binding.path.empty() ? root->transform() : root->transform()->Find(binding.path);
        if (!target) continue;
        const float value = binding.curve.Evaluate(time);
        // Current values are read for each binding so that only the bound axis changes and earlier
        // bindings' writes survive.
        Vector3 position = target->localPosition();
        Vector3 scale = target->localScale();
        switch (binding.property) {
        case AnimatedProperty::LocalPositionX: position.x = value; break;
        case AnimatedProperty::LocalPositionY: position.y = value; break;
        case AnimatedProperty::LocalPositionZ: position.z = value; break;
        case AnimatedProperty::LocalScaleX: scale.x = value; break;
        case AnimatedProperty::LocalScaleY: scale.y = value; break;
        case AnimatedProperty::LocalScaleZ: scale.z = value; break;
        case AnimatedProperty::LocalEulerAnglesZ: {
            Vector3 euler = target->localEulerAngles();
            euler.z = value;
            target->SetLocalEulerAngles(euler);
            // Moves on to the next binding, since position and scale are unchanged here.
            continue;
        }
        }
        target->SetLocalPosition(position);
        target->SetLocalScale(scale);
    }
}

} // namespace engine
