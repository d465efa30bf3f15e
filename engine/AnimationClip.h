#pragma once
// An animation clip asset: a name, a length in seconds, whether it loops, the events placed at moments
// of it, and curves that drive transform values of the animated object or of objects below it. The
// animator (Animator) plays clips in its states: it fires the events its time passes and writes the
// curves' values at the current time. Nothing is drawn.
//
//   auto* clip = engine::AnimationClip::Create("Appear", 0.5f);
//   clip->SetCurve("Panel", engine::AnimatedProperty::LocalScaleX, engine::AnimationCurve::Linear(0, 0, 0.5f, 1));
//   clip->AddEvent({0.5f, "OnAppearAnimationDone"});
#include "engine/AnimationCurve.h"
#include "engine/AnimationEvent.h"
#include "engine/Object.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A transform value a clip curve writes.
enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    LocalEulerAnglesZ,
};

class AnimationClip final : public Object {
public:
    struct CurveBinding {
        std::string path; // below the animated object ("" for the object itself), as Transform::Find reads it
        AnimatedProperty property;
        AnimationCurve curve;
    };

    // An engine-owned clip.
    static AnimationClip* Create(std::string name, float length, bool loop = false);

    float length() const { return _length; }
    bool isLooping() const { return _loop; }

    // Events are kept in time order; events at one time keep the order they were added in. A time outside
    // [0, length] is clamped into it.
    void AddEvent(AnimationEvent event);
    const std::vector<AnimationEvent>& events() const { return _events; }

    // One curve per path and property: a second one replaces the first.
    void SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
    const std::vector<CurveBinding>& curves() const { return _curves; }
    bool HasCurves() const { return !_curves.empty(); }

    // Writes every curve's value at the time (seconds) onto the objects below root; a path that names no
    // object is skipped.
    void SampleAnimation(GameObject* root, float time) const;

    // What the animators and animations that play a clip call: one hold each while they live. The last
    // release destroys the clip at the end of the frame.
    static void Hold(AnimationClip* clip);
    static void Release(AnimationClip* clip);

private:
    friend class ObjectRegistry;
    AnimationClip(float length, bool loop) : _length(length), _loop(loop) {}
    int _holders = 0;
    float _length;
    bool _loop;
    std::vector<AnimationEvent> _events;
    std::vector<CurveBinding> _curves;
};

} // namespace engine
