/*
 * Owns the run's list of tweens, advances it once per pass and searches it for the controls that
 * work by id or target. New tweens enter through Add, and the list shares their ownership until
 * Compact erases those that have ended or moved into a sequence. Such entries can linger until
 * then, so loops over the list filter them out themselves. Nested tweens are left to their
 * sequence and are neither advanced nor found here.
 */
#include "engine/tweening/Tweens.h"

#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/RunStatic.h"

#include <algorithm>

namespace engine {

namespace tweening {
// Interpolates along the arc between two unit quaternions at constant angular speed. For a right
// angle between them (dot 0) and t = 0.5, both weights are sin(45°) / sin(90°) = 0.7071, which
// keeps the result at unit length.
Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    float dot = Quaternion::Dot(a, b);
    // q and -q are the same rotation, so flipping one end picks the shorter of the two arcs.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // For nearly equal rotations s approaches 0 and the divisions below would break down. A
    // straight blend is close enough there but shortens the quaternion slightly, hence the
    // normalisation.
    if (dot > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.normalized();
    }
    float theta = std::acos(std::min(1.0f, dot));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}
float Distance(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }
} // namespace tweening

namespace {
// The tweens of the run.
RunStatic<std::vector<std::shared_ptr<Tween>>> g_active;
std::vector<std::shared_ptr<Tween>>& Active() { return *g_active; }

// An empty key matches nothing. Without that check it would equal the empty id or target of tweens
// that have none set.
bool Matches(const Tween& t, const TweenId& idOrTarget) {
    return !idOrTarget.empty() && (t.id() == idOrTarget || t.target() == idOrTarget);
}

// A tween enters the list when it is made, before it is appended to a sequence, so nested ones
// have to be removed here too.
void Compact() {
    std::erase_if(Active(), [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsNested(); });
}

// The result counts the tweens that matched, not those that changed: pausing an already paused
// tween still counts.
template <class F>
int ForMatching(const TweenId& idOrTarget, F&& action) {
    // A snapshot: the actions run callbacks that may make or kill tweens.
    std::vector<std::shared_ptr<Tween>> matching;
    for (auto& t : Active())
        if (t->IsActive() && !t->IsNested() && Matches(*t, idOrTarget)) matching.push_back(t);
    for (auto& t : matching) action(*t);
    Compact();
    return static_cast<int>(matching.size());
}
} // namespace

void Tweens::Add(std::shared_ptr<Tween> tween) {
    if (tween) Active().push_back(std::move(tween));
}

std::shared_ptr<Sequence> Tweens::Sequence() {
    // The qualified name is needed because inside this class Sequence means the member function.
    auto sequence = std::make_shared<engine::Sequence>();
    Add(sequence);
    return sequence;
}

int Tweens::Kill(const TweenId& idOrTarget, bool complete) {
    return ForMatching(idOrTarget, [complete](Tween& t) { t.Kill(complete); });
}
int Tweens::Complete(const TweenId& idOrTarget, bool withCallbacks) {
    return ForMatching(idOrTarget, [withCallbacks](Tween& t) { t.Complete(withCallbacks); });
}
int Tweens::Pause(const TweenId& idOrTarget) {
    return ForMatching(idOrTarget, [](Tween& t) { t.Pause(); });
}
int Tweens::Play(const TweenId& idOrTarget) {
    return ForMatching(idOrTarget, [](Tween& t) { t.Play(); });
}
int Tweens::Restart(const TweenId& idOrTarget, bool includeDelay) {
    return ForMatching(idOrTarget, [includeDelay](Tween& t) { t.Restart(includeDelay); });
}
int Tweens::Rewind(const TweenId& idOrTarget, bool includeDelay) {
    return ForMatching(idOrTarget, [includeDelay](Tween& t) { t.Rewind(includeDelay); });
}

int Tweens::KillAll(bool complete) {
    // Works on a copy, since the kill callbacks may add tweens and a growing vector would
    // invalidate the loop's iterators.
    auto all = Active();
    int count = 0;
    for (auto& t : all)
        if (t->IsActive() && !t->IsNested()) {
            t->Kill(complete);
            ++count;
        }
    Compact();
    return count;
}

// Paused tweens count as well unless alsoCheckIfIsPlaying is set.
bool Tweens::IsTweening(const TweenId& idOrTarget, bool alsoCheckIfIsPlaying) {
    for (auto& t : Active())
        if (t->IsActive() && !t->IsNested() && Matches(*t, idOrTarget) && (!alsoCheckIfIsPlaying || t->IsPlaying())) return true;
    return false;
}

// Compares ids alone, unlike the controls, which also accept a target. The returned pointers keep
// their tweens alive after a kill.
std::vector<std::shared_ptr<Tween>> Tweens::TweensById(const TweenId& id, bool playingOnly) {
    std::vector<std::shared_ptr<Tween>> result;
    for (auto& t : Active())
        if (t->IsActive() && !t->IsNested() && !id.empty() && t->id() == id && (!playingOnly || t->IsPlaying())) result.push_back(t);
    return result;
}

std::vector<std::shared_ptr<Tween>> Tweens::TweensByTarget(const TweenId& target, bool playingOnly) {
    std::vector<std::shared_ptr<Tween>> result;
    for (auto& t : Active())
        if (t->IsActive() && !t->IsNested() && !target.empty() && t->target() == target && (!playingOnly || t->IsPlaying()))
            result.push_back(t);
    return result;
}

int Tweens::TotalActiveTweens() {
    int n = 0;
    for (auto& t : Active())
        if (t->IsActive() && !t->IsNested()) ++n;
    return n;
}

int Tweens::TotalPlayingTweens() {
    int n = 0;
    for (auto& t : Active())
        if (t->IsPlaying() && !t->IsNested()) ++n;
    return n;
}

void Tweens::Update() {
    auto& time = Engine::Current().time(detail::Key());
    Update(time.delta, time.unscaledDelta);
}

void Tweens::Update(double scaledDelta, double unscaledDelta) {
    auto& list = Active();
    // Tweens made during the pass are appended and wait for the next pass.
    size_t count = list.size();
    // A negative global scale counts as 0, so tweens stop rather than run backwards.
    double global = TweenSettings::timeScale > 0 ? TweenSettings::timeScale : 0;
    for (size_t i = 0; i < count; ++i) {
        // The pass may append while it runs; hold this one for the duration of its step.
        std::shared_ptr<Tween> hold = list[i];
        Tween* t = hold.get();
        // Looks at the state again at each step, because a callback earlier in the pass may have
        // ended this tween or put it into a sequence.
        if (!t->IsActive() || t->IsNested()) continue;
        // Comes before the IsPlaying check so that paused tweens end with their object too, and
        // before Advance so that the setter does not run for a lost object. Kill(false) leaves the
        // value where it is.
        if (t->LostItsObject()) {
            t->Kill(false);
            continue;
        }
        if (!t->IsPlaying()) continue;
        // The global scale applies to independent tweens as well: at 2, a frame of 1/60 s advances
        // either kind by 1/30 s before its own scale.
        t->Advance((t->isIndependentUpdate() ? unscaledDelta : scaledDelta) * global);
    }
    Compact();
}

} // namespace engine
