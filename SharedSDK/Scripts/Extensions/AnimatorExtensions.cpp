/*
 * Tells whether an animator is still playing, on one layer, on any layer or with a given clip, and
 * offers a task that waits for the end. The queries read the animator's current state and return
 * false for a null animator. The clip query borrows its list from a shared pool that has no lock,
 * so it must stay on the main thread.
 */
#include "SharedSDK/Scripts/Extensions/AnimatorExtensions.h"

#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitWhileAnimating.h"
#include "SharedSDK/Scripts/General/ThreadHelper.h"

#include <memory>
#include <vector>

namespace SharedSDK::Scripts::Extensions {

namespace {
// Clip lists are borrowed from a small pool and handed back on every path (main thread only).
class PooledClipList {
public:
    PooledClipList() {
        if (!Pool().empty()) {
            _list = std::move(Pool().back());
            Pool().pop_back();
        }
    }
    ~PooledClipList() {
        // clear() keeps the allocated memory, so the next borrower can reuse it. A list leaves the
        // pool while borrowed, so overlapping borrowers each get their own.
        _list.clear();
        Pool().push_back(std::move(_list));
    }
    PooledClipList(const PooledClipList&) = delete;
    PooledClipList& operator=(const PooledClipList&) = delete;
    std::vector<engine::AnimatorClipInfo>& list() { return _list; }

private:
    static std::vector<std::vector<engine::AnimatorClipInfo>>& Pool() {
        static std::vector<std::vector<engine::AnimatorClipInfo>> pool;
        return pool;
    }
    std::vector<engine::AnimatorClipInfo> _list;
};
} // namespace

bool AnimatorExtensions::IsPlaying(const engine::Animator* animator, int animationLayer) {
    // Progress of 1.0 or more counts as finished: 0.75 is playing, 1.0 is not.
    return animator && animator->GetCurrentAnimatorStateInfo(animationLayer).normalizedTime < 1.0f;
}

bool AnimatorExtensions::IsPlayingAny(const engine::Animator* animator) {
    if (!animator) return false;
    for (int layer = 0; layer < animator->layerCount(); ++layer)
        if (IsPlaying(animator, layer)) return true;
    return false;
}

bool AnimatorExtensions::IsPlayingClip(const engine::Animator* animator, const engine::AnimationClip* clip,
                                       std::int32_t animationLayerMask) {
    if (!animator || !clip) return false;
    PooledClipList clips;
    auto mask = static_cast<std::uint32_t>(animationLayerMask);
    // Bit n of the mask selects layer n: 5 (binary 101) looks at layers 0 and 2. The loop ends at
    // layer 30, so bit 31 is not consulted.
    for (int layer = 0; layer < 31 && layer < animator->layerCount(); ++layer) {
        if (((mask >> layer) & 1u) == 0) continue;
        animator->GetCurrentAnimatorClipInfo(layer, clips.list());
        for (const auto& info : clips.list())
            if (info.clip == clip) return true;
    }
    return false;
}

rt::Task<> AnimatorExtensions::WaitForAnimationAsync(engine::Animator* animator, std::int32_t animationLayerMask,
                                                     bool waitAtLeastOneFrame) {
    // Shared ownership lets the wait outlive this call. A null animator is passed through to it.
    auto wait = std::make_shared<YieldInstructions::WaitWhileAnimating>(animator, animationLayerMask, waitAtLeastOneFrame);
    return General::ThreadHelper::RunCoroutineAsTask(std::static_pointer_cast<engine::CustomYieldInstruction>(wait));
}

} // namespace SharedSDK::Scripts::Extensions
