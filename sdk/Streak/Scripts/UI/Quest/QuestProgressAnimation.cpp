/*
 * Shows how far a quest moved after a reward animation, then hides the panel and, for a completed
 * quest, may run the command that opens the streak window. The reward animation's start event
 * compares old and new quest data, picks one quest and begins loading its icon. The finish event
 * then starts the panel and a paused progress bar. Animation events resume the bar, and its
 * completion leads to a shared closing coroutine. The chosen quest data and the completed flag
 * link these steps, so Initialize must run first to subscribe to the events.
 */
#include "sdk/Streak/Scripts/UI/Quest/QuestProgressAnimation.h"

#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForSecondsUnscaled.h"
#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitWhileAnimating.h"
#include "engine/GameObject.h"
#include "engine/YieldInstruction.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Game/PointsAnimation.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/UI/DeltaProgressBar.h"
#include "sdk/Scripts/UI/Effects/RewardAnimation.h"
#include "sdk/Streak/Scripts/Loader/RewardLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VantorSDK::Streak::Scripts::UI {

namespace {

using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Scripts::Data::Model::IndividualQuestConfig;
using VantorSDK::Scripts::Game::PointsAnimation;
using VantorSDK::Scripts::Loading::SceneChecker;
using VantorSDK::Scripts::UI::Effects::RewardAnimation;

VantorSDK::Scripts::Logging::LogPrefixer& Log() {
    return VantorSDK::Scripts::Logging::LogPrefixer::Get<QuestProgressAnimation>();
}

// IsCreated is tested first, so Instance is not reached when the manager does not exist.
bool SignedIn() { return UserDataManager::IsCreated() && UserDataManager::Instance()->IsSignedIn(); }

// The quest with that id in the list, or none.
QuestProgressAnimation::Quest WithId(const QuestProgressAnimation::Quests& quests, const std::optional<std::string>& id) {
    // A missing list counts as one without a match.
    if (!quests) return nullptr;
    for (const auto& quest : quests->Quests)
        if (quest && quest->QuestId() == id) return quest;
    return nullptr;
}

// Nearly equal, relative to the larger magnitude, with a floor for values near zero.
bool ApproximatelyEqual(float a, float b) {
    // For ratios below about 0.95 the floor decides: at 0.5 the relative part is 5e-7, while the
    // floor is about 9.5e-7.
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8);
}

} // namespace

const QuestProgressAnimation::QuestData QuestProgressAnimation::QuestData::Invalid{};

// Picks the unclaimed, progressed quest closest to completion. With 3/5, 8/10 and 4/5, the last
// wins with 1 left; without it, 8/10 beats 3/5, since both have 2 left and the larger requirement
// breaks the tie. On a full tie the earlier quest stays. Returns false and hands back Invalid when
// nothing progressed.
bool QuestProgressAnimation::QuestData::FindProgressedQuest(bool previousQuestsHaveReset, const Quests& updatedQuests,
                                                             const Quests& previousQuests, QuestData& progressedQuest) {
    Quest best;
    int bestLeft = 0;
    if (updatedQuests) {
        for (const auto& updated : updatedQuests->Quests) {
            // After a reset the old numbers are no baseline, so any progress above zero counts, as
            // it does for a quest absent from the previous list.
            if (!updated || updated->Claimed()) continue;
            const Quest previous = WithId(previousQuests, updated->QuestId());
            const bool progressed = previous ? (previousQuestsHaveReset ? updated->Progress() > 0
                                                                        : previous->Progress() < updated->Progress())
                                             : updated->Progress() > 0;
            if (!progressed) continue;
            // Progress beyond the requirement counts as nothing left, so 12/10 ranks equal to
            // 10/10 instead of ahead of it.
            const int left = std::max(updated->RequiredProgress() - updated->Progress(), 0);
            if (!best || left < bestLeft || (left == bestLeft && updated->RequiredProgress() > best->RequiredProgress())) {
                best = updated;
                bestLeft = left;
            }
        }
    }
    if (!best) {
        Log().Log("No quests have made progress; not showing quest progress animation");
        progressedQuest = Invalid;
        return false;
    }
    Quest previous = WithId(previousQuests, best->QuestId());
    // A quest without an earlier state gets a copy with zero progress, so its bar has a starting
    // point.
    if (!previous) previous = best->Mutate(best->Claimed(), 0);
    progressedQuest = QuestData(previousQuestsHaveReset, best, std::move(previous));
    return true;
}

void QuestProgressAnimation::Awake() {
    RegisterAnimationEvent("OnAppeared", [this] { OnAppeared(); });
    RegisterAnimationEvent("OnBurstEffect", [this] { OnBurstEffect(); });
}

void QuestProgressAnimation::Initialize(std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> openStreakWindow) {
    // Checked before subscribing, so a null command leaves no subscriptions behind.
    if (!openStreakWindow) throw rt::ArgumentNullException("openStreakWindow");
    _openStreakWindow = std::move(openStreakWindow);
    _started = RewardAnimation::AnimationStarted->Subscribe(
        rt::Delegate<>::Member<&QuestProgressAnimation::OnRewardAnimationStarted>(this));
    _finished = RewardAnimation::AnimationFinished->Subscribe(
        rt::Delegate<>::Member<&QuestProgressAnimation::OnRewardAnimationFinished>(this));
    gameObject()->SetActive(false);
}

void QuestProgressAnimation::OnDestroy() {
    // The delegates hold a raw pointer to this object, so the subscriptions must end before it
    // does.
    _started.Reset();
    _finished.Reset();
}

void QuestProgressAnimation::OnRewardAnimationStarted() {
    // A panel still showing from an earlier reward is hidden before the new data is examined.
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
    if (PointsAnimation::IsShuttingDown()) return;
    if (!SignedIn()) {
        // Clearing the data makes the later finish event do nothing.
        _questData = QuestData::Invalid;
        return;
    }
    auto* points = PointsAnimation::IsCreated() ? PointsAnimation::Instance() : nullptr;
    if (!points) {
        Log().LogError("PointsAnimation not created");
        return;
    }
    if (!points->CurrentUserRewardConfig) {
        Log().LogError("pa.URC is null");
        return;
    }
    const auto& previousConfig = points->PreviousUserRewardConfig;
    const bool hasPrevious = previousConfig && previousConfig->QuestConfig;
    const Quests updated = points->CurrentUserRewardConfig->QuestConfig;
    // Without earlier data the current configuration is compared with itself, so unless a reset is
    // reported no quest counts as progressed.
    const Quests previous = hasPrevious ? previousConfig->QuestConfig : updated;
    if (!updated || !previous) {
        Log().LogError(hasPrevious ? "no new progress" : "no previous progress");
        return;
    }
    const bool reset = VantorSDK::Scripts::Data::Model::QuestConfig::HaveQuestsReset(updated, previous);
    QuestData found = QuestData::Invalid;
    if (QuestData::FindProgressedQuest(reset, updated, previous, found)) {
        _questData = found;
        // Loading starts here and is not awaited, so the panel can appear before the icon is
        // ready.
        rt::Forget(LoadRewardIcon(found.NewState), "QuestProgressAnimation.LoadQuestRewardIfNeededFireAndForget");
    } else {
        _questData = QuestData::Invalid;
        Log().Log("no quest progress made");
    }
}

// A plain task: its failure is logged here, and the icon loader answers for its own lifetime.
rt::Task<> QuestProgressAnimation::LoadRewardIcon(Quest quest) {
    // The loader and quest are held in the coroutine's own frame, so nothing after the suspension
    // reads this object's members.
    engine::Ref<Loader::RewardLoader> loader = rewardLoader;
    if (!loader || !quest) co_return;
    std::exception_ptr failure;
    rt::Task<QuestRewardDisplay*> loading;
    try {
        // SetupAsync may throw before it returns a task. That failure is stored and logged at the
        // same place as one from the awaited task.
        loading = loader->SetupAsync(Data::DisplayContext::Unclaimed, quest->Reward(), quest->RewardAmount());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        auto loaded = co_await rt::Settle(loading);
        if (!loaded) failure = loaded.Failure();
    }
    if (failure) Log().Log(failure, "LoadQuestRewardIfNeededFireAndForget");
}

void QuestProgressAnimation::OnRewardAnimationFinished() {
    if (!_questData.IsValid()) return;
    Animate(_questData.NewProgress(), _questData.PreviousProgress(), _questData.RequiredProgress());
}

void QuestProgressAnimation::Animate(int newProgress, int oldProgress, int requiredProgress) {
    if (newProgress == oldProgress) {
        Log().LogWarning("no change in quest progress, not animating");
        return;
    }
    // Set before the bar moves, because the bar's finish handler and Disappear both read it. Going
    // from 3 to 5 of 10 leaves it false, with the bar running from 0.3 to 0.5.
    _questCompleted = newProgress >= requiredProgress;
    if (progressText) progressText->SetText(rt::Format("{0}/{1}", newProgress, requiredProgress));
    // A requirement of nothing is a full bar, as the quest cards show it.
    const float from = requiredProgress > 0 ? static_cast<float>(oldProgress) / static_cast<float>(requiredProgress) : 0.0f;
    // The casts come before the division; integer division would turn 5/10 into 0.
    const float to = requiredProgress > 0 ? static_cast<float>(newProgress) / static_cast<float>(requiredProgress) : 1.0f;
    // Different counts can still give nearly equal ratios, such as 5000000 and 5000001 of
    // 10000000; the panel then stays off.
    const bool shows = !ApproximatelyEqual(from, to) && ownAnimator;
    // The panel is switched on first: the bar plays a paused growth when it is switched on, and the
    // growth is to wait for the panel to appear.
    if (shows) ownAnimator->gameObject()->SetActive(true);
    if (progressBar) {
        progressBar->SetProgress(from, to, false, true);
        progressBar->Pause();
    }
    if (shows) ownAnimator->Advance(0);
}

void QuestProgressAnimation::OnAppeared() {
    // A successful resume leaves the next step to the bar. Otherwise the finish step is called
    // directly.
    if (progressBar && progressBar->Resume()) return;
    Log().LogWarning("failed to resume progress bar");
    OnProgressFinishedChanging();
}

void QuestProgressAnimation::OnProgressFinishedChanging() {
    // A completed quest's bar goes on to fill; its filled notification follows.
    if (_questData.IsValid() && _questCompleted) return;
    onQuestProgressNotCompleted.Raise();
    StartCoroutine(Disappear(engine::Ref<QuestProgressAnimation>(this)));
}

void QuestProgressAnimation::OnProgressFilled() {
    onQuestProgressCompleted.Raise();
    StartCoroutine(Disappear(engine::Ref<QuestProgressAnimation>(this)));
}

void QuestProgressAnimation::OnBurstEffect() {
    if (completedBurstPs) completedBurstPs->Play();
    onBurstEffect.Raise();
}

// Closes the panel for both outcomes. The handle is passed by value, so the coroutine frame keeps
// its own copy across each yield.
engine::Routine QuestProgressAnimation::Disappear(engine::Ref<QuestProgressAnimation> self) {
    using SharedSDK::Scripts::Extensions::YieldInstructions::WaitForSecondsUnscaled;
    using SharedSDK::Scripts::Extensions::YieldInstructions::WaitWhileAnimating;
    // A completed quest plays its completion animation to the end before the closing delay begins.
    if (self->_questCompleted && self->ownAnimator) {
        self->ownAnimator->SetTrigger(kComplete);
        auto completing = std::make_shared<WaitWhileAnimating>(self->ownAnimator.Get(), ~0, true);
        co_yield completing;
    }
    co_yield WaitForSecondsUnscaled(self->delayBeforeDisappear);
    if (self->ownAnimator) self->ownAnimator->SetTrigger(kDisappear);
    // The disappear trigger is already set, so this wait holds back only the streak window, not
    // the hiding of the panel.
    auto loadingGone = std::make_shared<engine::WaitUntil>([] { return !SceneChecker::SceneLoaded(Constants::Scenes::LOADING_SCENE); });
    co_yield loadingGone;
    // Only a completed quest goes on to open the streak window.
    if (!self->_questCompleted) co_return;
    if (SceneChecker::IsInDashboard()) {
        Log().LogWarning("quest progress: already in dashboard, not opening streak window automatically");
        co_return;
    }
    if (self->_openStreakWindow) self->_openStreakWindow->Execute();
}

// Feeds an invented quest with a requirement of 10 through the normal icon and animation path,
// skipping the reward events and the quest search.
void QuestProgressAnimation::ShowTestQuest(int from, int to) {
    auto quest = IndividualQuestConfig::Create("test", to, 10, "description", false, IndividualQuestConfig::RewardType::StreakTokens,
                                               100, IndividualQuestConfig::QuestType::PlayAnyGame);
    _questData = QuestData::Create(false, quest, quest->Mutate(false, from));
    rt::Forget(LoadRewardIcon(quest), "QuestProgressAnimation.LoadQuestRewardIfNeededFireAndForget");
    Animate(to, from, 10);
}

void QuestProgressAnimation::Test() { ShowTestQuest(3, 5); }
// Reaching 10 of 10 sets the completed flag, so this run also exercises the completion animation
// and the streak window step.
void QuestProgressAnimation::TestComplete() { ShowTestQuest(3, 10); }

} // namespace VantorSDK::Streak::Scripts::UI
