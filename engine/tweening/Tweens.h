#pragma once
// The tweening library's entry points: value tweens over a getter and a setter, sequences, and the
// controls that find tweens by id or target (an id or a target: either matches). New tweens join the
// tween pass at once; only tweens that are not inside a sequence are found by these controls.
//
//   engine::Tweens::To([&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 1.5f)
//       .SetEase(engine::Ease::OutCubic)
//       .OnComplete([&] { source->Stop(); });
//   auto seq = engine::Tweens::Sequence();
//   seq->Append(engine::Tweens::Scale(icon->transform(), 1.2f, 0.2f)).AppendInterval(0.5f).AppendCallback(done);
//
// The shortcuts for transforms, UI elements, renderers and materials are in TweenShortcuts.h.
#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/tweening/Sequence.h"
#include "engine/tweening/ValueTween.h"

#include <memory>
#include <vector>

namespace engine {

class CanvasGroup;
class Camera;
class Graphic;
class Image;
class Material;
class RectTransform;
class SpriteRenderer;
class Transform;

// How a rotation tween turns: the shortest way to the end rotation, or through the Euler angles as given
// (so that -1000 degrees spins almost three times).
enum class RotateMode { Fast = 0, FastBeyond360 = 1 };
enum class PathType { Linear = 0, CatmullRom = 1 };

class Tweens {
public:
    // Kept for code that initialises the library; it needs no set-up.
    static void Init() {}

    template <class T>
    static ValueTween<T>& To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
        auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration);
        Add(tween);
        return *tween;
    }
    static ValueTween<float>& To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
        return To<float>(std::move(getter), std::move(setter), endValue, duration);
    }
    static std::shared_ptr<engine::Sequence> Sequence();
    // The handle of a tween made by this library (for keeping it).
    static std::shared_ptr<Tween> Handle(Tween& tween) { return tween.shared_from_this(); }

    // By id or target; each returns how many tweens it reached.
    static int Kill(const TweenId& idOrTarget, bool complete = false);
    static int Complete(const TweenId& idOrTarget, bool withCallbacks = true);
    static int Pause(const TweenId& idOrTarget);
    static int Play(const TweenId& idOrTarget);
    static int Restart(const TweenId& idOrTarget, bool includeDelay = true);
    static int Rewind(const TweenId& idOrTarget, bool includeDelay = true);
    static int KillAll(bool complete = false);
    static bool IsTweening(const TweenId& idOrTarget, bool alsoCheckIfIsPlaying = false);
    static std::vector<std::shared_ptr<Tween>> TweensById(const TweenId& id, bool playingOnly = false);
    static std::vector<std::shared_ptr<Tween>> TweensByTarget(const TweenId& target, bool playingOnly = false);
    static int TotalActiveTweens();
    static int TotalPlayingTweens();

    // --- shortcuts: each tween targets its object (found by it) and dies with it --------------------------
    static ValueTween<Vector3>& Move(Transform* transform, Vector3 to, float duration);
    static ValueTween<float>& MoveX(Transform* transform, float to, float duration);
    static ValueTween<float>& MoveY(Transform* transform, float to, float duration);
    static ValueTween<float>& MoveZ(Transform* transform, float to, float duration);
    static ValueTween<Vector3>& LocalMove(Transform* transform, Vector3 to, float duration);
    static ValueTween<float>& LocalMoveX(Transform* transform, float to, float duration);
    static ValueTween<float>& LocalMoveY(Transform* transform, float to, float duration);
    static ValueTween<Vector3>& Scale(Transform* transform, Vector3 to, float duration);
    static ValueTween<Vector3>& Scale(Transform* transform, float to, float duration);
    static ValueTween<float>& ScaleX(Transform* transform, float to, float duration);
    static ValueTween<float>& ScaleY(Transform* transform, float to, float duration);
    static Tween& Rotate(Transform* transform, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween& LocalRotate(Transform* transform, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
    // Through the waypoints, starting where the transform is when the tween starts; resolution is the
    // number of samples per segment used to keep the speed even.
    static Tween& Path(Transform* transform, std::vector<Vector3> waypoints, float duration,
                       PathType type = PathType::Linear, int resolution = 10);
    static Tween& LocalPath(Transform* transform, std::vector<Vector3> waypoints, float duration,
                            PathType type = PathType::Linear, int resolution = 10);
    // Shakes around the position (scale, rotation) the object has when the shake starts and ends there:
    // vibrato shakes per second, each within strength on every axis, turning at most randomness degrees
    // from the previous direction (0..180), shrinking to nothing with fadeOut.
    static Tween& ShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                                float randomness = 90, bool fadeOut = true);
    static Tween& ShakeScale(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
    static Tween& ShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                                float randomness = 90, bool fadeOut = true);
    static ValueTween<Vector2>& AnchorPos(RectTransform* rect, Vector2 to, float duration);
    static ValueTween<float>& AnchorPosX(RectTransform* rect, float to, float duration);
    static ValueTween<float>& AnchorPosY(RectTransform* rect, float to, float duration);
    static ValueTween<Vector2>& SizeDelta(RectTransform* rect, Vector2 to, float duration);
    static ValueTween<engine::Color>& Color(Graphic* graphic, engine::Color to, float duration);
    static ValueTween<float>& Fade(Graphic* graphic, float toAlpha, float duration);
    static ValueTween<float>& Fade(CanvasGroup* group, float toAlpha, float duration);
    static ValueTween<float>& FillAmount(Image* image, float to, float duration);
    static ValueTween<engine::Color>& Color(SpriteRenderer* renderer, engine::Color to, float duration);
    static ValueTween<float>& Fade(SpriteRenderer* renderer, float toAlpha, float duration);
    static ValueTween<engine::Color>& Color(Material* material, engine::Color to, int propertyId, float duration);
    static ValueTween<float>& Float(Material* material, float to, int propertyId, float duration);
    static ValueTween<float>& OrthoSize(Camera* camera, float to, float duration);

    // The frame loop's tween pass (Update.TweenUpdate): every active, playing, top-level tween advances
    // by the frame's delta (scaled or unscaled) times the global and its own time scale. Tweens made
    // during the pass join the next one; a tween whose linked or target object is gone is killed first.
    static void Update();
    // Advances by explicit deltas (tests and benchmarks drive the pass this way too).
    static void Update(double scaledDelta, double unscaledDelta);

    static void Add(std::shared_ptr<Tween> tween);
};

} // namespace engine
