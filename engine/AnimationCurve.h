#pragma once
// A curve of keys (time, value, in and out tangents) evaluated by cubic Hermite interpolation between
// neighbouring keys. Outside the keys the wrap modes decide: clamp (the end key's value), loop or
// ping-pong. An infinite tangent makes the segment a step (it holds the left key's value).
#include <limits>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0, value = 0;
    float inTangent = 0, outTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

enum class WrapMode { Clamp = 0, Loop = 1, PingPong = 2 };

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // A smooth step between the two points (flat tangents at both ends).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // The value held from timeStart to timeEnd.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;

    // Adds a key with smooth tangents (the slope between its neighbours); the index it got, or -1 when
    // a key already sits at that time.
    int AddKey(float time, float value);
    int AddKey(Keyframe key);
    // Replaces key index (which may move); the key's new index. Raises ArgumentOutOfRangeException for a
    // bad index.
    int MoveKey(int index, Keyframe key);
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return _keys; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(_keys.size()); }
    const Keyframe& operator[](int index) const;

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    void Sort();
    std::vector<Keyframe> _keys;
};

} // namespace engine
