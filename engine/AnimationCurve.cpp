/*
 * Keeps a curve's keys in time order and computes values between them. Evaluate finds its segment
 * by binary search, so that order is the invariant everything here maintains: the constructor and
 * SetKeys sort, while AddKey and MoveKey insert at the place that fits. Times outside the keys are
 * first folded back into range by the wrap modes.
 */
#include "engine/AnimationCurve.h"

#include "runtime/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) { Sort(); }

void AnimationCurve::Sort() {
    // Stable, so keys with equal times keep their given order. Evaluate then jumps at that time,
    // approaching the first of them and continuing from the last.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero in the slope; a single key makes Evaluate return valueStart
    // at every time.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // With the slope on both inner tangents the cubic becomes a line: from (0, 0) to (0.5, 1) the
    // slope is 2, and time 0.25 gives 0.5.
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, 0), Keyframe(timeEnd, valueEnd, 0, 0)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, value)});
    return AnimationCurve({Keyframe(timeStart, value, 0, 0), Keyframe(timeEnd, value, 0, 0)});
}

namespace {
float Wrap(float t, float start, float end, WrapMode mode) {
    float length = end - start;
    if (length <= 0) return start;
    // floor, not truncation, so times before the start wrap too: with keys from 0 to 2, -0.5
    // becomes 1.5.
    if (mode == WrapMode::Loop) return start + (t - start) - std::floor((t - start) / length) * length;
    if (mode == WrapMode::PingPong) {
        // One period is there and back. With keys from 0 to 2, time 3 is past the turn and becomes
        // 4 - 3 = 1.
        float u = std::fmod(std::fabs(t - start), 2 * length);
        return start + (u > length ? 2 * length - u : u);
    }
    return std::clamp(t, start, end);
}
} // namespace

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    if (_keys.size() == 1) return _keys.front().value;
    float start = _keys.front().time, end = _keys.back().time;
    if (time < start) time = Wrap(time, start, end, preWrapMode);
    else if (time > end) time = Wrap(time, start, end, postWrapMode);
    // NaN, given or produced by looping an infinite time, fails every comparison; the search below
    // would then yield end().
    if (std::isnan(time)) return _keys.front().value;
    if (time <= start) return _keys.front().value;
    if (time >= end) return _keys.back().value;
    // The first key strictly later than the time. The range checks above ensure that it exists and
    // has a key before it.
    auto it = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(float time, float value) {
    Keyframe key(time, value);
    auto it = std::lower_bound(_keys.begin(), _keys.end(), time, [](const Keyframe& k, float t) { return k.time < t; });
    if (it != _keys.end() && it->time == time) return -1;
    const Keyframe* prev = it != _keys.begin() ? &*(it - 1) : nullptr;
    const Keyframe* next = it != _keys.end() ? &*it : nullptr;
    float slope = 0;
    // The new value does not affect this slope: between (0, 0) and (2, 4) it is 2.
    if (prev && next) slope = (next->value - prev->value) / (next->time - prev->time);
    else if (prev) slope = (value - prev->value) / (time - prev->time);
    else if (next) slope = (next->value - value) / (next->time - time);
    key.inTangent = key.outTangent = slope;
    auto inserted = _keys.insert(it, key);
    return static_cast<int>(inserted - _keys.begin());
}

// Keeps the tangents as given, and refuses an occupied time with -1.
int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != _keys.end() && it->time == key.time) return -1;
    auto inserted = _keys.insert(it, key);
    return static_cast<int>(inserted - _keys.begin());
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= length()) throw rt::ArgumentOutOfRangeException("index");
    // Erased before the search, so the returned index counts positions in the final list. A time
    // shared with other keys is accepted, and the key goes after them.
    _keys.erase(_keys.begin() + index);
    auto it = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    auto inserted = _keys.insert(it, key);
    return static_cast<int>(inserted - _keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) throw rt::ArgumentOutOfRangeException("index");
    _keys.erase(_keys.begin() + index);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    _keys = std::move(keys);
    Sort();
}

const Keyframe& AnimationCurve::operator[](int index) const {
    if (index < 0 || index >= length()) throw rt::ArgumentOutOfRangeException("index");
    return _keys[static_cast<size_t>(index)];
}

} // namespace engine
