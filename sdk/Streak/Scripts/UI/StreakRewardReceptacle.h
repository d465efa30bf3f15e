#pragma once
// The token jar of the streak window. A claimed token or kept-streak reward's icon breaks into up to
// maxNumbersOfFlyersPerQuestReward copies that burst into a cluster, linger, and fly one after another
// along a curve into the jar (tween sequences identified by the jar, on unscaled time); each arrival
// makes the jar react, and the last one reports how many rewards are still in flight. The amounts and
// the scatter come from the "RewardReceptacle" generator. A new tier, or the jar's end, kills the
// flights in progress, which destroys their copies. Main thread only.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "runtime/BoundTask.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Streak/Scripts/Data/StreakTypes.h"

#include <memory>
#include <vector>

namespace VantorSDK::Streak::Scripts::Data {
class StreakTheme;
}
namespace VantorSDK::Streak::Scripts::Loader {
class RewardLoader;
}

namespace VantorSDK::Streak::Scripts::UI {

class QuestRewardDisplay;

class StreakRewardReceptacle : public engine::Component {
public:
    using OnRewardCollected = Data::OnRewardCollected;
    static constexpr int kPATH_RESOLUTION = 5;
    static constexpr const char* kRandomGenerator = "RewardReceptacle";
    static constexpr const char* kReceivedReward = "Received Reward";
    static constexpr const char* kMaxed = "Maxed";

    // Editor-set.
    rt::Event<int> onRewardCollected, onClusterLingerFinished;
    rt::Event<> onRewardAppeared, onBadgeFlashed, onClicked;
    float movementDuration = 1.0f;
    float xCenterMultiplierAsScreenPercentage = 0.5f;
    float clusterVariance = 100;
    float clusterVarianceMin = 0.75f;
    float clusterLingerTime = 0.5f;
    float clusterMovementDuration = 0.25f;
    float delayBetweenClusterItemsMoving = 0.05f;
    int maxNumbersOfFlyersPerQuestReward = 100;
    bool enableTierEffects = true;
    engine::Ref<Data::StreakTheme> theme;
    engine::Ref<engine::RectTransform> tokenRewardDestination;
    engine::Ref<engine::TextLabel> tokenTotalText;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animator> maxTokenAnimator;
    engine::Ref<Loader::RewardLoader> rewardLoader;

    // Kills the flights in progress, loads the jar icon once and shows the tier's effect on it.
    rt::Task<> SetupAsync(int currentStreakTier);
    // Token and kept-streak rewards fly in; the others only log. A destination without a canvas is an
    // invalid operation, raised before anything changes.
    void AcceptRewardIntoReceptacle(QuestRewardDisplay* reward, const Data::QuestCompleteResult& questResult,
                                    OnRewardCollected onFinishedCollectingReward);
    void SetTokenTotal(int tokens);
    void ShowMaxTokenAnimation();
    // The amount each copy carries: at least one copy, at most maxNumbersOfFlyersPerQuestReward, summing
    // to the amount (or 1 for an amount of 0 or less).
    std::vector<int> ComputeNumRewardAmountEachItemRepresents(int rewardAmount) const;
    // A tap on the jar.
    void OnClick() { onClicked.Raise(); }

    int PendingRewardCount() const { return _pendingRewardCount; }
    QuestRewardDisplay* RewardInstance() const;

    void OnDestroy() override;

private:
    static rt::BoundTask<void> SetupSequenceAsync(engine::Ref<StreakRewardReceptacle> self, int tier);
    struct FlightPlan;
    void BuildFlight(QuestRewardDisplay* copy, int index, const std::shared_ptr<FlightPlan>& plan);

    int _pendingRewardCount = 0;
    engine::Ref<QuestRewardDisplay> _rewardInstance;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::StreakRewardReceptacle, "VantorSDK.Streak.Scripts.UI.StreakRewardReceptacle")
