#pragma once
// A tier's mascot behind the progression ladder: a vector animation idling on its clip, which reacts to
// a claimed reward by playing one of the reactions configured for the reward's type (picked by the
// "MascotReaction" generator) and then returns to the clip that was playing. Reactions queue: each clip
// starts at the cycle point of the one before. Main thread only.
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "platform/vectoranim/VectorAnimation.h"
#include "runtime/TypeName.h"
#include "sdk/Streak/Scripts/Data/StreakTypes.h"

#include <deque>
#include <vector>

namespace VantorSDK::Streak::Scripts::UI {

class MascotDisplay : public engine::Component {
public:
    using RewardType = Data::RewardType;
    using Clip = platform::vectoranim::ClipPtr;
    struct MascotReaction {
        RewardType rewardType = RewardType::StreakTokens;
        std::vector<Clip> sequence;
    };
    static constexpr const char* kReactionGenerator = "MascotReaction";

    // Editor-set.
    engine::Ref<platform::vectoranim::VectorImage> mascot;
    Clip mascotIdleClip;
    std::vector<MascotReaction> mascotReactions;

    // One reaction of the type, picked at random, queued behind those waiting.
    void QueueReactionTo(RewardType questRewardType);
    // Clips waiting to play, and whether a reaction is running.
    std::size_t PendingReactions() const { return _pendingReactions.size(); }
    bool IsReacting() const { return static_cast<bool>(_reactionCor) && _reactionCor.IsRunning(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void QueueClips(const std::vector<Clip>& clips);
    void ClearReactions();
    static engine::Routine ReactionRoutine(engine::Ref<MascotDisplay> self);

    std::deque<Clip> _pendingReactions;
    engine::Coroutine _reactionCor;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::MascotDisplay, "VantorSDK.Streak.Scripts.UI.MascotDisplay")
