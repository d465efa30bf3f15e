/*
 * Turns one claimed reward into a set of tweened icon copies and settles the count when they land.
 * AcceptRewardIntoReceptacle checks the reward, works out the shared FlightPlan, counts the reward
 * as pending and calls BuildFlight for each copy. The sequences carry the component's tween id, so
 * SetupAsync and OnDestroy can kill them together. _pendingRewardCount goes up once per flying
 * reward and comes down in the last copy's OnComplete or, if that flight was cut short, in its
 * OnKill.
 */
#include "sdk/Streak/Scripts/UI/StreakRewardReceptacle.h"

#include "SharedSDK/Scripts/Extensions/CanvasExtensions.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/rendering/Camera.h"
#include "engine/tweening/Tweens.h"
#include "engine/ui/Canvas.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/General/RandomHandler.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/Loader/RewardLoader.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestRewardDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace VantorSDK::Streak::Scripts::UI {

namespace {

using VantorSDK::Scripts::Helper::RandomHandler;
using RewardType = Data::RewardType;

RandomHandler::Generator Generator() { return RandomHandler::GetRandom(std::string(StreakRewardReceptacle::kRandomGenerator)); }

// lo <= x <= hi, from the generator's 32 bits (the same on every platform).
float Uniform(std::mt19937& random, float lo, float hi) {
    // Dividing by 2^32 - 1 makes both ends reachable: for lo = -100 and hi = 100, a raw 0 gives
    // -100 and a raw 4294967295 gives 100.
    const double unit = static_cast<double>(random()) / 4294967295.0;
    return lo + static_cast<float>(unit) * (hi - lo);
}

} // namespace

// What every copy of one reward shares.
struct StreakRewardReceptacle::FlightPlan {
    Data::QuestCompleteResult result;
    OnRewardCollected callback;
    // The reward amount, not the number of copies: an amount of 500 under a limit of 100 gives
    // clusterSize 500 and copies 100.
    int clusterSize = 0;
    int copies = 0;
    float screenCenterDestLocalX = 0;
    float rewardLocalMidpointY = 0;
    engine::Vector2 anchoredTargetOffset;
};

QuestRewardDisplay* StreakRewardReceptacle::RewardInstance() const { return _rewardInstance.Get(); }

rt::Task<> StreakRewardReceptacle::SetupAsync(int currentStreakTier) {
    // Killing triggers the OnKill handlers, which destroy unfinished copies and take their rewards
    // off the pending count.
    engine::Tweens::Kill(engine::TweenId(this));
    return SetupSequenceAsync(engine::Ref<StreakRewardReceptacle>(this), currentStreakTier);
}

rt::BoundTask<void> StreakRewardReceptacle::SetupSequenceAsync(engine::Ref<StreakRewardReceptacle> self, int tier) {
    // Once the icon is there, later calls skip the load and go straight to the tier effect.
    if (!self->_rewardInstance && self->rewardLoader && self->theme) {
        auto load = self->rewardLoader->SetupAsync(self->theme->RewardReceptacleRef.get(), Data::DisplayContext::Unclaimed,
                                                   RewardType::StreakTokens, 0);
        QuestRewardDisplay* icon = co_await load;
        self->_rewardInstance = icon;
    }
    if (self->enableTierEffects && self->_rewardInstance) self->_rewardInstance->EnableTierEffect(tier);
}

void StreakRewardReceptacle::SetTokenTotal(int tokens) {
    if (tokenTotalText) tokenTotalText->SetText(std::to_string(tokens));
}

void StreakRewardReceptacle::ShowMaxTokenAnimation() {
    engine::Console::Log("User has max tokens!");
    if (maxTokenAnimator) maxTokenAnimator->SetTrigger(kMaxed);
}

// Starts each copy at 1 and scatters the remainder over random copies, so the sum holds whatever
// the draws. For 5000 with a limit of 100, 4900 remain: 78 chunks of 50 bring that to 1000, 180 of
// 5 to 100, and 100 of 1 to 0.
std::vector<int> StreakRewardReceptacle::ComputeNumRewardAmountEachItemRepresents(int rewardAmount) const {
    const int n = std::max(1, rewardAmount);
    if (n < maxNumbersOfFlyersPerQuestReward) return std::vector<int>(static_cast<std::size_t>(n), 1);
    // A limit of 0 or less still gives one copy, which then carries the whole amount.
    const int copies = std::max(1, maxNumbersOfFlyersPerQuestReward);
    std::vector<int> amounts(static_cast<std::size_t>(copies), 1);
    int rest = n - copies;
    while (rest > 0) {
        const int chunk = std::min(rest, rest > 1000 ? 50 : rest > 100 ? 5 : 1);
        amounts[static_cast<std::size_t>(RandomHandler::GetRandomInt(0, copies, std::string(kRandomGenerator)))] += chunk;
        rest -= chunk;
    }
    return amounts;
}

void StreakRewardReceptacle::AcceptRewardIntoReceptacle(QuestRewardDisplay* reward, const Data::QuestCompleteResult& questResult,
                                                        OnRewardCollected onFinishedCollectingReward) {
    switch (questResult.Reward()) {
    case RewardType::PlayerPoints:
    case RewardType::StreakPoints:
        engine::Console::LogWarning(rt::Format("Reward '{0}' does not have an associated reward animation",
                                               rt::EnumToString(questResult.Reward())));
        return;
    case RewardType::Unknown:
        engine::Console::LogError(rt::Format("Unknown reward type '{0}'", rt::EnumToString(questResult.Reward())));
        return;
    case RewardType::StreakTokens:
    case RewardType::KeepStreak: break;
    default: throw rt::ArgumentOutOfRangeException("questResult", "not a reward type");
    }
    // A kept streak passes even with an amount of 0 and flies as a single copy. Tokens without an
    // amount settle at once: the callback gets the unchanged pending count, and a maxed result
    // still plays the max animation.
    if (questResult.RewardAmount() <= 0 && questResult.Reward() != RewardType::KeepStreak) {
        if (onFinishedCollectingReward) onFinishedCollectingReward(_pendingRewardCount);
        if (questResult.Maxed() && questResult.Reward() == RewardType::StreakTokens) {
            ShowMaxTokenAnimation();
        } else {
            engine::Console::LogError("Quest result has no reward amount");
        }
        return;
    }
    // Checked only here, so the branches above accept a null icon. The exceptions this method
    // throws itself come before the count goes up, so a rejected reward is not left pending.
    if (!reward) throw rt::ArgumentNullException("reward");
    engine::RectTransform* destination = tokenRewardDestination.Get();
    engine::Canvas* canvas = destination ? destination->gameObject()->GetComponentInParent<engine::Canvas>(true) : nullptr;
    if (!canvas) throw rt::InvalidOperationException("destination has no canvas");
    engine::Canvas* root = SharedSDK::Scripts::Extensions::CanvasExtensions::GetRootCanvas(canvas, true);

    auto plan = std::make_shared<FlightPlan>();
    plan->result = questResult;
    plan->callback = std::move(onFinishedCollectingReward);
    plan->clusterSize = questResult.RewardAmount();
    // Stands as it is for an overlay canvas or one without a camera; otherwise the camera turns
    // the screen centre into a point in the destination's space.
    plan->screenCenterDestLocalX = static_cast<float>(engine::Screen::width()) * 0.5f;
    if (root && root->renderMode() != engine::RenderMode::ScreenSpaceOverlay && root->worldCamera()) {
        const engine::Vector3 center{static_cast<float>(engine::Screen::width()) * 0.5f,
                                     static_cast<float>(engine::Screen::height()) * 0.5f, 0};
        plan->screenCenterDestLocalX = destination->InverseTransformPoint(root->worldCamera()->ScreenToWorldPoint(center)).x;
    }
    // The copies become children of this transform, so the target is expressed in its local space.
    const engine::Vector3 target = transform()->InverseTransformPoint(destination->position());
    plan->anchoredTargetOffset = {target.x, target.y};
    plan->rewardLocalMidpointY = 0.5f * destination->InverseTransformPoint(reward->transform()->position()).y;

    // Counted before any flight is built, because a flight's end or kill takes it off again.
    ++_pendingRewardCount;
    const std::vector<int> amounts = ComputeNumRewardAmountEachItemRepresents(questResult.RewardAmount());
    plan->copies = static_cast<int>(amounts.size());
    for (int i = 0; i < plan->copies; ++i) {
        QuestRewardDisplay* copy = reward->CloneAndPrepareToMove(this, questResult, amounts[static_cast<std::size_t>(i)]);
        BuildFlight(copy, i, plan);
    }
}

void StreakRewardReceptacle::BuildFlight(QuestRewardDisplay* copy, int index, const std::shared_ptr<FlightPlan>& plan) {
    auto sequence = engine::Tweens::Sequence();
    sequence->SetId(engine::TweenId(this)).SetUpdate(true);
    engine::Ref<StreakRewardReceptacle> self(this);
    engine::Ref<QuestRewardDisplay> flyer(copy);
    auto* rect = copy ? copy->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) {
        engine::Console::LogError("reward clone has no rect transform");
    } else {
        auto random = Generator();
        if (plan->clusterSize >= 2) {
            const float angle = Uniform(*random, 0, 6.2831853f);
            const float radius = std::sqrt(Uniform(*random, 0, 1));
            engine::Vector2 direction{radius * std::cos(angle), radius * std::sin(angle)};
            const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
            // Scaling to length 1 keeps just the angle, so the burst distance comes from the next
            // line alone: with the default variance of 100 and minimum of 0.75 it lies between 75
            // and 100. A near-zero vector becomes zero instead of being divided by its length.
            direction = length <= 0.00001f ? engine::Vector2{0, 0} : engine::Vector2{direction.x / length, direction.y / length};
            const float distance = clusterVariance * Uniform(*random, clusterVarianceMin, 1);
            const engine::Vector2 from = rect->anchoredPosition();
            sequence->Append(engine::Tweens::AnchorPos(rect, {from.x + direction.x * distance, from.y + direction.y * distance},
                                                       clusterMovementDuration)
                                 .SetEase(engine::Ease::OutQuad));
            // Copies leave one by one: with the defaults, index 0 waits 0.5 s and index 10 waits
            // 0.5 + 0.05 * 10 = 1 s.
            sequence->AppendInterval(clusterLingerTime + delayBetweenClusterItemsMoving * static_cast<float>(index));
            // Attached to the first copy alone, so the event is raised once per reward, as that
            // copy sets off.
            if (index == 0)
                sequence->AppendCallback([self, plan] {
                    if (self) self->onClusterLingerFinished.Raise(plan->clusterSize);
                });
        }
        float dx = Uniform(*random, -clusterVariance, clusterVariance);
        float dy = Uniform(*random, -clusterVariance, clusterVariance);
        if (plan->clusterSize == 1) dx = dy = 0;
        // The path bends at the first point and ends at the jar. The default multiplier of 0.5
        // makes the bend's x the stored centre value itself, 0.25 half of it, before the scatter
        // is added.
        std::vector<engine::Vector3> waypoints{
            {dx + 2 * xCenterMultiplierAsScreenPercentage * plan->screenCenterDestLocalX, dy + plan->rewardLocalMidpointY, 0},
            {plan->anchoredTargetOffset.x, plan->anchoredTargetOffset.y, 0}};
        sequence->Append(engine::Tweens::LocalPath(rect, std::move(waypoints), movementDuration, engine::PathType::CatmullRom,
                                                   kPATH_RESOLUTION)
                             .SetEase(engine::Ease::OutQuad));
    }
    // The last index also waits longest in the cluster, so with a positive delay it arrives after
    // the others and can close the reward.
    const bool last = index == plan->copies - 1;
    if (index == 0)
        sequence->OnStart([self] {
            if (self) self->onRewardAppeared.Raise();
        });
    // Tells OnKill whether the flight finished; without it, a kill after completion would lower
    // the pending count a second time.
    auto completed = std::make_shared<bool>(false);
    sequence->OnComplete([self, flyer, plan, last, completed] {
        *completed = true;
        if (!self) return;
        if (self->animator) self->animator->SetTrigger(kReceivedReward);
        self->onBadgeFlashed.Raise();
        if (flyer) flyer->SetMoveComplete();
        if (!last) return;
        // Lowered before the callback and the event, so both receive the number of other rewards
        // still in flight.
        const int pending = --self->_pendingRewardCount;
        if (plan->callback) plan->callback(pending);
        self->onRewardCollected.Raise(pending);
        if (plan->result.Maxed() && plan->result.Reward() == RewardType::StreakTokens) self->ShowMaxTokenAnimation();
        if (flyer) flyer->SetRewardSequenceComplete();
    });
    sequence->OnKill([self, flyer, last, completed] {
        if (*completed) return;
        if (flyer) flyer->Kill();
        // A reward whose flight was cut short is no longer in flight, so a later arrival can still
        // refresh the ladder.
        if (last && self) --self->_pendingRewardCount;
    });
}

void StreakRewardReceptacle::OnDestroy() { engine::Tweens::Kill(engine::TweenId(this)); }

} // namespace VantorSDK::Streak::Scripts::UI
