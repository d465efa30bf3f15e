/*
 * Plays queued clips through a single coroutine. QueueReactionTo picks one configured sequence,
 * QueueClips appends it to _pendingReactions and starts ReactionRoutine unless one is running, and
 * the routine drains the queue before restoring the earlier clip. A sequence added during a
 * reaction is taken up by that same loop. Enabling and disabling both empty the queue and drop the
 * coroutine handle, so no queued clip carries over.
 */
#include "sdk/Streak/Scripts/UI/MascotDisplay.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/YieldInstruction.h"
#include "runtime/Enum.h"
#include "runtime/Text.h"
#include "sdk/Scripts/General/RandomHandler.h"

#include <optional>
#include <string>

namespace VantorSDK::Streak::Scripts::UI {

void MascotDisplay::OnEnable() {
    ClearReactions();
    if (mascot && mascotIdleClip) mascot->Play(mascotIdleClip);
}

void MascotDisplay::OnDisable() { ClearReactions(); }

void MascotDisplay::ClearReactions() {
    if (_reactionCor && gameObject()->activeInHierarchy()) StopCoroutine(_reactionCor);
    _pendingReactions.clear();
    _reactionCor = {};
}

void MascotDisplay::QueueReactionTo(RewardType questRewardType) {
    if (!mascot) {
        engine::Console::LogWarning(rt::Format("No mascot, so no mascot reaction to {0}", rt::EnumToString(questRewardType)));
        return;
    }
    std::vector<const MascotReaction*> reactions;
    for (const auto& reaction : mascotReactions)
        if (reaction.rewardType == questRewardType) reactions.push_back(&reaction);
    if (reactions.empty()) {
        engine::Console::LogWarning(
            rt::Format("No mascot reaction defined for reward type {0}", rt::EnumToString(questRewardType)));
        return;
    }
    // The list is not empty here, and the pick indexes it directly: with two matches it must be 0
    // or 1.
    const int pick = VantorSDK::Scripts::Helper::RandomHandler::GetRandomInt(0, static_cast<int>(reactions.size()),
                                                                          std::string(kReactionGenerator));
    QueueClips(reactions[static_cast<std::size_t>(pick)]->sequence);
}

void MascotDisplay::QueueClips(const std::vector<Clip>& clips) {
    // Clips for an inactive mascot are dropped, not kept for later.
    if (!mascot || !mascot->gameObject()->activeInHierarchy()) return;
    for (const auto& clip : clips) _pendingReactions.push_back(clip);
    if (!IsReacting()) _reactionCor = StartCoroutine(ReactionRoutine(engine::Ref<MascotDisplay>(this)));
}

namespace {
// Waits until the image's playing clip reaches its next cycle point (at once when nothing plays).
engine::WaitUntil NextCyclePoint(engine::Ref<platform::vectoranim::VectorImage> image) {
    // Counted from this call, so an image at cycle 3 releases the wait at 4.
    const long long start = image ? image->CycleCount() : 0;
    return engine::WaitUntil([image, start] { return !image || !image->IsPlaying() || image->CycleCount() > start; });
}
} // namespace

engine::Routine MascotDisplay::ReactionRoutine(engine::Ref<MascotDisplay> self) {
    engine::Ref<platform::vectoranim::VectorImage> image = self->mascot;
    // Each wait is named before it is yielded (a handle-capturing function inside the operand is
    // destroyed twice by g++ 12).
    engine::WaitUntil idleCycle = NextCyclePoint(image);
    co_yield idleCycle;
    if (!self || !image) co_return;
    // Read before the first reaction plays; inside the loop it would name a reaction clip.
    const std::string returnTo = image->CurrentStateName().value_or("default");
    const bool wasLooping = image->IsLooping();
    while (self && image && !self->_pendingReactions.empty()) {
        Clip next = self->_pendingReactions.front();
        self->_pendingReactions.pop_front();
        image->Play(next);
        // Made after Play, so the wait counts from the start of this clip and not from the one
        // before.
        engine::WaitUntil reactionCycle = NextCyclePoint(image);
        co_yield reactionCycle;
    }
    if (!self || !image) co_return;
    image->Play(returnTo);
    // A clip that was not looping is put back but left stopped.
    if (!wasLooping) image->Stop();
    self->_reactionCor = {};
}

} // namespace VantorSDK::Streak::Scripts::UI
