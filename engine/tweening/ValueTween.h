#pragma once
// A tween of one value through a getter and a setter: from the value the getter gives when the tween
// starts to the end value (with SetRelative: start + end), along the ease. Works for float, int,
// Vector2, Vector3, Color and Quaternion (spherical) values.
#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/tweening/Tween.h"

#include <cmath>
#include <functional>
#include <optional>

namespace engine {

namespace tweening {
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline int Lerp(int a, int b, float t) { return static_cast<int>(std::lround(a + (b - a) * static_cast<double>(t))); }
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Quaternion Lerp(Quaternion a, Quaternion b, float t);
inline float Distance(float a, float b) { return std::fabs(b - a); }
inline float Distance(int a, int b) { return static_cast<float>(std::abs(b - a)); }
inline float Distance(Vector2 a, Vector2 b) { return (b - a).magnitude(); }
inline float Distance(Vector3 a, Vector3 b) { return (b - a).magnitude(); }
inline float Distance(Color a, Color b) {
    return std::sqrt((b.r - a.r) * (b.r - a.r) + (b.g - a.g) * (b.g - a.g) + (b.b - a.b) * (b.b - a.b) + (b.a - a.a) * (b.a - a.a));
}
float Distance(Quaternion a, Quaternion b);
inline float Add(float a, float b) { return a + b; }
inline int Add(int a, int b) { return a + b; }
inline Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
inline Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Quaternion Add(Quaternion a, Quaternion b) { return b * a; }
} // namespace tweening

template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    // Made through Tweens::To and the shortcuts, which hand it to the tween pass.
    ValueTween(Getter getter, Setter setter, T endValue, float duration)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(endValue) {
        _duration = duration > 0 ? duration : 0;
    }

    T startValue() const { return _start; }
    T endValue() const { return _captured ? _resolvedEnd : _end; }

protected:
    void Startup() override {
        _start = _getter ? _getter() : T{};
        _resolvedEnd = _relative ? tweening::Add(_start, _end) : _end;
        _captured = true;
        if (_speedBased) {
            double speed = _duration;
            _duration = speed > 0 ? tweening::Distance(_start, _resolvedEnd) / speed : 0;
        }
    }
    void Apply(double position, bool backwards, bool) override {
        float fraction = _duration > 0 ? static_cast<float>(position / _duration) : 1.0f;
        if (backwards) fraction = 1 - fraction;
        if (_setter) _setter(tweening::Lerp(_start, _resolvedEnd, EaseAt(fraction)));
    }

private:
    Getter _getter;
    Setter _setter;
    T _end{};
    T _start{}, _resolvedEnd{};
    bool _captured = false;
};

} // namespace engine
