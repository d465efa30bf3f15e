/*
 * Builds tweens that write to engine objects such as transforms, graphics, materials and cameras.
 * Most shortcuts give Make a getter and a setter, and Make passes them to Tweens::To; paths and
 * shakes are Tween classes of their own, which Register constructs and hands to Tweens::Add. Both
 * routes throw on a null object and record it as the target object, so the tween can tell when it
 * is gone. PathTween and ShakeTween prepare their points in Startup, when the tween first runs,
 * and Apply then only looks up and blends between them.
 */
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/tweening/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "runtime/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Ties a getter and a setter to one object and returns the typed tween, so callers can go on
// chaining settings. The parameter name serves only the exception for a null object.
template <class T, class O, class Get, class Set>
ValueTween<T>& Make(O* object, const char* parameter, Get get, Set set, T to, float duration) {
    if (!object) throw rt::ArgumentNullException(parameter);
    // Both lambdas hold this reference, not the raw pointer. If the object is destroyed while the
    // tween still exists, reading gives a default value and writing does nothing.
    Ref<O> ref(object);
    auto& tween = Tweens::To<T>([ref, get]() -> T { return ref ? get(ref.Get()) : T{}; },
                                [ref, set](T value) {
                                    if (ref) set(ref.Get(), value);
                                },
                                to, duration);
    // Lets LostItsObject notice the object's destruction, and makes the tween findable by the
    // object.
    tween.SetTargetObject(object);
    return tween;
}

// Moves a transform through points: a polyline or a Catmull-Rom curve through every point, at an even
// speed along its length (measured on `resolution` samples per segment).
class PathTween final : public Tween {
public:
    // A resolution below 1 is raised to 1, because Startup divides by it. A negative duration
    // becomes 0, which Apply shows as the end of the path.
    PathTween(Transform* transform, std::vector<Vector3> waypoints, float duration, PathType type, int resolution, bool local)
        : _transform(transform), _waypoints(std::move(waypoints)), _type(type), _resolution(std::max(1, resolution)),
          _local(local) {
        _duration = duration > 0 ? duration : 0;
    }

protected:
    void Startup() override {
        // The start is read when the tween first runs, not when it is created, so a delayed path
        // sets out from wherever the transform is by then.
        Vector3 start = _transform ? (_local ? _transform->localPosition() : _transform->position()) : Vector3{};
        _points.clear();
        _points.push_back(start);
        for (auto& w : _waypoints) _points.push_back(w);
        _samples.clear();
        _lengths.clear();
        // Without waypoints the path is a single point. One sample and one length are still stored
        // so that Apply can read both lists.
        if (_points.size() < 2) {
            _samples.push_back(start);
            _lengths.push_back(0);
            return;
        }
        // A straight segment is exact with just its two ends, so the resolution matters only for
        // curves.
        int per = _type == PathType::Linear ? 1 : _resolution;
        // Later segments skip k = 0, since that point is the end of the segment before. Two curved
        // segments at resolution 10 give 11 + 10 = 21 samples.
        for (size_t segment = 0; segment + 1 < _points.size(); ++segment)
            for (int k = (segment == 0 ? 0 : 1); k <= per; ++k) _samples.push_back(PointOn(segment, static_cast<float>(k) / per));
        // _lengths[i] is the distance travelled up to _samples[i]. The two lists must keep the
        // same size, because Apply uses an index found in one to read the other.
        _lengths.push_back(0);
        for (size_t i = 1; i < _samples.size(); ++i) _lengths.push_back(_lengths.back() + Vector3::Distance(_samples[i - 1], _samples[i]));
    }

    void Apply(double position, bool backwards, bool) override {
        if (!_transform || _samples.empty()) return;
        // A zero duration has no fraction to compute and goes straight to the end.
        float fraction = _duration > 0 ? static_cast<float>(position / _duration) : 1.0f;
        // Time is reversed before easing, so a yoyo loop running back retraces the same eased
        // points in opposite order.
        if (backwards) fraction = 1 - fraction;
        float total = _lengths.back();
        // The ease acts on distance, not on the sample index, which keeps the speed independent of
        // how samples are spaced. Eases that leave 0 to 1 are held at the first or last point, as
        // the tests below leave the path's ends in place.
        float want = total * EaseAt(fraction);
        Vector3 p = _samples.back();
        if (want <= 0) p = _samples.front();
        else if (want < total) {
            // Finds the first sample beyond the wanted distance. With lengths 0, 2, 6 and want 3,
            // i is 2 and u is (3 - 2) / (6 - 2) = 0.25. Since want lies strictly between 0 and
            // total here, both i - 1 and i are valid.
            auto it = std::upper_bound(_lengths.begin(), _lengths.end(), want);
            size_t i = static_cast<size_t>(it - _lengths.begin());
            float a = _lengths[i - 1], b = _lengths[i];
            float u = b > a ? (want - a) / (b - a) : 0;
            p = _samples[i - 1] + (_samples[i] - _samples[i - 1]) * u;
        }
        if (_local) _transform->SetLocalPosition(p);
        else _transform->SetPosition(p);
    }

private:
    // Gives the point at t, from 0 to 1, on the segment between two neighbouring points.
    Vector3 PointOn(size_t segment, float t) const {
        const Vector3& p1 = _points[segment];
        const Vector3& p2 = _points[segment + 1];
        if (_type == PathType::Linear) return p1 + (p2 - p1) * t;
        // The ends repeat their neighbours' direction so the curve starts and ends on its points.
        Vector3 p0 = segment > 0 ? _points[segment - 1] : p1 * 2.0f - p2;
        // Past the last point a neighbour is made by mirroring: with p1 at 0 and p2 at 4, p3 is 8.
        Vector3 p3 = segment + 2 < _points.size() ? _points[segment + 2] : p2 * 2.0f - p1;
        float t2 = t * t, t3 = t2 * t;
        // At t = 0 the sum reduces to p1 and at t = 1 to p2, so neighbouring segments meet exactly
        // at their shared point. Startup relies on this when it skips the repeated sample.
        return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
               0.5f;
    }

    Ref<Transform> _transform;
    // _waypoints keeps the points as given, _points puts the start in front of them, and _samples
    // holds what Apply moves along.
    std::vector<Vector3> _waypoints, _points, _samples;
    std::vector<float> _lengths;
    PathType _type;
    int _resolution;
    bool _local;
};

// A shake around the value found at the start: random offsets joined by straight lines, ending at 0.
class ShakeTween final : public Tween {
public:
    enum class What { Position, Scale, Rotation };
    // Randomness is limited to 0 to 180 degrees, the most a turn can stray to either side of a
    // half circle.
    ShakeTween(Transform* transform, What what, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut)
        : _transform(transform), _what(what), _strength(strength), _vibrato(vibrato),
          _randomness(std::clamp(randomness, 0.0f, 180.0f)), _fadeOut(fadeOut) {
        _duration = duration > 0 ? duration : 0;
    }

protected:
    void Startup() override {
        if (!_transform) return;
        // The base is the local value at the first start. Apply adds offsets to it rather than to
        // the current value, so the shake doesn't drift from frame to frame.
        _base = _what == What::Position ? _transform->localPosition()
                : _what == What::Scale  ? _transform->localScale()
                                        : _transform->localEulerAngles();
        // Vibrato counts offsets per second: 10 over 0.5 seconds gives 5. At least one is made, so
        // even a very short shake has something to show.
        int count = std::max(1, static_cast<int>(std::lround(_vibrato * _duration)));
        // The list begins and ends with a zero offset, so count offsets give count + 2 entries and
        // the shake leaves from the base and returns to it.
        _offsets.assign(1, Vector3{});
        float angle = Random::Range(0.0f, 360.0f);
        for (int i = 0; i < count; ++i) {
            // With fading and a count of 5 the factors are 1, 0.8, 0.6, 0.4 and 0.2.
            float decay = _fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
            // Each offset points roughly opposite to the one before. Randomness 0 alternates along
            // one line, while 90 allows turns between 90 and 270 degrees.
            if (i > 0) angle += 180.0f + Random::Range(-_randomness, _randomness);
            float rad = angle * Mathf::Deg2Rad;
            // This is not a unit vector: each component lies between -1 and 1 by itself, so each
            // component of strength limits its own axis.
            Vector3 direction{std::cos(rad), std::sin(rad), std::sin(rad + 1.0f)};
            _offsets.push_back(Vector3::Scale(direction, _strength) * decay);
        }
        _offsets.emplace_back();
    }

    void Apply(double position, bool backwards, bool) override {
        // The list is empty if the transform was already gone at Startup.
        if (!_transform || _offsets.size() < 2) return;
        float fraction = _duration > 0 ? static_cast<float>(position / _duration) : 1.0f;
        if (backwards) fraction = 1 - fraction;
        // Progress is measured in segments between offsets. With 7 entries an eased value of 0.25
        // gives 1.5, halfway between entries 1 and 2.
        float along = EaseAt(fraction) * static_cast<float>(_offsets.size() - 1);
        // Eases may overshoot, and a negative value must not reach the unsigned index below.
        along = std::clamp(along, 0.0f, static_cast<float>(_offsets.size() - 1));
        // At the very end along equals the last index, so i is held one lower to keep i + 1 valid;
        // u is then 1 and picks the final zero offset.
        size_t i = std::min(static_cast<size_t>(along), _offsets.size() - 2);
        float u = along - static_cast<float>(i);
        Vector3 value = _base + _offsets[i] + (_offsets[i + 1] - _offsets[i]) * u;
        if (_what == What::Position) _transform->SetLocalPosition(value);
        else if (_what == What::Scale) _transform->SetLocalScale(value);
        else _transform->SetLocalEulerAngles(value);
    }

private:
    Ref<Transform> _transform;
    What _what;
    Vector3 _strength;
    int _vibrato;
    float _randomness;
    bool _fadeOut;
    Vector3 _base;
    std::vector<Vector3> _offsets;
};

// Serves the tween classes whose constructor takes the transform first; the other arguments are
// forwarded unchanged.
template <class T, class... Args>
T& Register(Transform* transform, Args&&... args) {
    if (!transform) throw rt::ArgumentNullException("transform");
    auto tween = std::make_shared<T>(transform, std::forward<Args>(args)...);
    tween->SetTargetObject(transform);
    Tweens::Add(tween);
    // The local pointer ends with this call, so the reference is good only while Tweens or another
    // handle owns the tween.
    return *tween;
}

// Returns the base type because the two branches tween different value types.
Tween& RotateTween(Transform* transform, Vector3 toEuler, float duration, RotateMode mode, bool local) {
    // Euler angles are blended as plain numbers here, so going from 0 to 720 on one axis makes two
    // full turns.
    if (mode == RotateMode::FastBeyond360) {
        return Make<Vector3>(
            transform, "transform",
            [local](Transform* t) { return local ? t->localEulerAngles() : t->eulerAngles(); },
            [local](Transform* t, Vector3 v) {
                if (local) t->SetLocalEulerAngles(v);
                else t->SetEulerAngles(v);
            },
            toEuler, duration);
    }
    // All other modes blend orientations. A quaternion doesn't count full turns, so a target of
    // 720 degrees is the same as 0.
    return Make<Quaternion>(
        transform, "transform", [local](Transform* t) { return local ? t->localRotation() : t->rotation(); },
        [local](Transform* t, Quaternion q) {
            if (local) t->SetLocalRotation(q);
            else t->SetRotation(q);
        },
        Quaternion::Euler(toEuler), duration);
}
} // namespace

ValueTween<Vector3>& Tweens::Move(Transform* t, Vector3 to, float d) {
    return Make<Vector3>(t, "transform", [](Transform* x) { return x->position(); }, [](Transform* x, Vector3 v) { x->SetPosition(v); }, to, d);
}
// The setter reads the whole position again on every write and replaces x alone, so tweens on
// other axes can run on the same transform at the same time. The other single-component shortcuts
// work the same way.
ValueTween<float>& Tweens::MoveX(Transform* t, float to, float d) {
    return Make<float>(t, "transform", [](Transform* x) { return x->position().x; },
                       [](Transform* x, float v) { auto p = x->position(); p.x = v; x->SetPosition(p); }, to, d);
}
ValueTween<float>& Tweens::MoveY(Transform* t, float to, float d) {
    return Make<float>(t, "transform", [](Transform* x) { return x->position().y; },
                       [](Transform* x, float v) { auto p = x->position(); p.y = v; x->SetPosition(p); }, to, d);
}
ValueTween<float>& Tweens::MoveZ(Transform* t, float to, float d) {
    return Make<float>(t, "transform", [](Transform* x) { return x->position().z; },
                       [](Transform* x, float v) { auto p = x->position(); p.z = v; x->SetPosition(p); }, to, d);
}
ValueTween<Vector3>& Tweens::LocalMove(Transform* t, Vector3 to, float d) {
    return Make<Vector3>(t, "transform", [](Transform* x) { return x->localPosition(); },
                         [](Transform* x, Vector3 v) { x->SetLocalPosition(v); }, to, d);
}
ValueTween<float>& Tweens::LocalMoveX(Transform* t, float to, float d) {
    return Make<float>(t, "transform", [](Transform* x) { return x->localPosition().x; },
                       [](Transform* x, float v) { auto p = x->localPosition(); p.x = v; x->SetLocalPosition(p); }, to, d);
}
ValueTween<float>& Tweens::LocalMoveY(Transform* t, float to, float d) {
    return Make<float>(t, "transform", [](Transform* x) { return x->localPosition().y; },
                       [](Transform* x, float v) { auto p = x->localPosition(); p.y = v; x->SetLocalPosition(p); }, to, d);
}
ValueTween<Vector3>& Tweens::Scale(Transform* t, Vector3 to, float d) {
    return Make<Vector3>(t, "transform", [](Transform* x) { return x->localScale(); },
                         [](Transform* x, Vector3 v) { x->SetLocalScale(v); }, to, d);
}
ValueTween<Vector3>& Tweens::Scale(Transform* t, float to, float d) { return Scale(t, Vector3(to, to, to), d); }
ValueTween<float>& Tweens::ScaleX(Transform* t, float to, float d) {
    return Make<float>(t, "transform", [](Transform* x) { return x->localScale().x; },
                       [](Transform* x, float v) { auto s = x->localScale(); s.x = v; x->SetLocalScale(s); }, to, d);
}
ValueTween<float>& Tweens::ScaleY(Transform* t, float to, float d) {
    return Make<float>(t, "transform", [](Transform* x) { return x->localScale().y; },
                       [](Transform* x, float v) { auto s = x->localScale(); s.y = v; x->SetLocalScale(s); }, to, d);
}
// The last argument picks the space: false turns the transform in world space, true relative to
// its parent.
Tween& Tweens::Rotate(Transform* t, Vector3 to, float d, RotateMode mode) { return RotateTween(t, to, d, mode, false); }
Tween& Tweens::LocalRotate(Transform* t, Vector3 to, float d, RotateMode mode) { return RotateTween(t, to, d, mode, true); }

Tween& Tweens::Path(Transform* t, std::vector<Vector3> waypoints, float d, PathType type, int resolution) {
    return Register<PathTween>(t, std::move(waypoints), d, type, resolution, false);
}
Tween& Tweens::LocalPath(Transform* t, std::vector<Vector3> waypoints, float d, PathType type, int resolution) {
    return Register<PathTween>(t, std::move(waypoints), d, type, resolution, true);
}

// The three shakes differ only in which local value ShakeTween reads and writes.
Tween& Tweens::ShakePosition(Transform* t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Register<ShakeTween>(t, ShakeTween::What::Position, d, strength, vibrato, randomness, fadeOut);
}
Tween& Tweens::ShakeScale(Transform* t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Register<ShakeTween>(t, ShakeTween::What::Scale, d, strength, vibrato, randomness, fadeOut);
}
Tween& Tweens::ShakeRotation(Transform* t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Register<ShakeTween>(t, ShakeTween::What::Rotation, d, strength, vibrato, randomness, fadeOut);
}

ValueTween<Vector2>& Tweens::AnchorPos(RectTransform* r, Vector2 to, float d) {
    return Make<Vector2>(r, "rect", [](RectTransform* x) { return x->anchoredPosition(); },
                         [](RectTransform* x, Vector2 v) { x->SetAnchoredPosition(v); }, to, d);
}
ValueTween<float>& Tweens::AnchorPosX(RectTransform* r, float to, float d) {
    return Make<float>(r, "rect", [](RectTransform* x) { return x->anchoredPosition().x; },
                       [](RectTransform* x, float v) { auto p = x->anchoredPosition(); p.x = v; x->SetAnchoredPosition(p); }, to, d);
}
ValueTween<float>& Tweens::AnchorPosY(RectTransform* r, float to, float d) {
    return Make<float>(r, "rect", [](RectTransform* x) { return x->anchoredPosition().y; },
                       [](RectTransform* x, float v) { auto p = x->anchoredPosition(); p.y = v; x->SetAnchoredPosition(p); }, to, d);
}
ValueTween<Vector2>& Tweens::SizeDelta(RectTransform* r, Vector2 to, float d) {
    return Make<Vector2>(r, "rect", [](RectTransform* x) { return x->sizeDelta(); },
                         [](RectTransform* x, Vector2 v) { x->SetSizeDelta(v); }, to, d);
}
// Alpha is part of the colour, so running this together with Fade on the same graphic makes both
// write alpha.
ValueTween<engine::Color>& Tweens::Color(Graphic* g, engine::Color to, float d) {
    return Make<engine::Color>(g, "graphic", [](Graphic* x) { return x->color(); },
                               [](Graphic* x, engine::Color c) { x->SetColor(c); }, to, d);
}
ValueTween<float>& Tweens::Fade(Graphic* g, float to, float d) {
    return Make<float>(g, "graphic", [](Graphic* x) { return x->color().a; },
                       [](Graphic* x, float a) { auto c = x->color(); c.a = a; x->SetColor(c); }, to, d);
}
ValueTween<float>& Tweens::Fade(CanvasGroup* g, float to, float d) {
    return Make<float>(g, "group", [](CanvasGroup* x) { return x->alpha(); }, [](CanvasGroup* x, float a) { x->SetAlpha(a); }, to, d);
}
ValueTween<float>& Tweens::FillAmount(Image* i, float to, float d) {
    return Make<float>(i, "image", [](Image* x) { return x->fillAmount(); }, [](Image* x, float v) { x->SetFillAmount(v); }, to, d);
}
ValueTween<engine::Color>& Tweens::Color(SpriteRenderer* r, engine::Color to, float d) {
    return Make<engine::Color>(r, "renderer", [](SpriteRenderer* x) { return x->color(); },
                               [](SpriteRenderer* x, engine::Color c) { x->SetColor(c); }, to, d);
}
ValueTween<float>& Tweens::Fade(SpriteRenderer* r, float to, float d) {
    return Make<float>(r, "renderer", [](SpriteRenderer* x) { return x->color().a; },
                       [](SpriteRenderer* x, float a) { auto c = x->color(); c.a = a; x->SetColor(c); }, to, d);
}
// The property id is captured by value in both lambdas, so one material can have separate tweens
// for different properties.
ValueTween<engine::Color>& Tweens::Color(Material* m, engine::Color to, int id, float d) {
    return Make<engine::Color>(m, "material", [id](Material* x) { return x->GetColor(id); },
                               [id](Material* x, engine::Color c) { x->SetColor(id, c); }, to, d);
}
ValueTween<float>& Tweens::Float(Material* m, float to, int id, float d) {
    return Make<float>(m, "material", [id](Material* x) { return x->GetFloat(id); }, [id](Material* x, float v) { x->SetFloat(id, v); }, to, d);
}
ValueTween<float>& Tweens::OrthoSize(Camera* c, float to, float d) {
    return Make<float>(c, "camera", [](Camera* x) { return x->orthographicSize(); },
                       [](Camera* x, float v) { x->SetOrthographicSize(v); }, to, d);
}

} // namespace engine
