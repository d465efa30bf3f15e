#pragma once
// The in-game panel that shows which quest a won level advanced: the quest's reward icon, a bar growing
// from the old to the new progress and "{0}/{1}" text. The quest is chosen when the end-of-level coin
// effect starts and shown when it has finished; a completed quest plays "Complete" and, once the panel has
// gone ("Disappear") and the loading scene with it, opens the streak window through the command its
// loader hands over (not when the player is back on the dashboard). Spawned inactive by the streak-point
// animation loader. The template's clips call OnAppeared and OnBurstEffect; the bar's finishedChanging
// and filled call OnProgressFinishedChanging and OnProgressFilled. Main thread only.
#include "SharedSDK/Scripts/Framework/ICommand.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/QuestConfig.h"

#include <memory>

namespace VantorSDK::Scripts::UI {
class DeltaProgressBar;
}
namespace VantorSDK::Streak::Scripts::Loader {
class RewardLoader;
}

namespace VantorSDK::Streak::Scripts::UI {

class QuestProgressAnimation : public engine::Component {
public:
    using Quest = std::shared_ptr<const VantorSDK::Scripts::Data::Model::IndividualQuestConfig>;
    using Quests = std::shared_ptr<const VantorSDK::Scripts::Data::Model::QuestConfig>;

    static constexpr const char* kComplete = "Complete";
    static constexpr const char* kDisappear = "Disappear";

    // One quest before and after a level.
    class QuestData {
    public:
        static const QuestData Invalid;

        static QuestData Create(bool questsWereReset, Quest newProgress, Quest previousProgress) {
            return QuestData(questsWereReset, std::move(newProgress), std::move(previousProgress));
        }
        // The unclaimed updated quest that the level advanced (passed its previous progress, or new with
        // progress) closest to completion: the least left to do, then the larger requirement, then the
        // first in the updated list. A new quest grows from 0.
        static bool FindProgressedQuest(bool previousQuestsHaveReset, const Quests& updatedQuests,
                                        const Quests& previousQuests, QuestData& progressedQuest);

        Quest NewState;

        bool IsValid() const { return NewState && _previousState; }
        int NewProgress() const { return NewState->Progress(); }
        int PreviousProgress() const { return _questsWereReset ? 0 : _previousState->Progress(); }
        int RequiredProgress() const { return NewState->RequiredProgress(); }
        bool HasProgress() const { return PreviousProgress() < NewProgress(); }
        const Quest& PreviousState() const { return _previousState; }
        bool QuestsWereReset() const { return _questsWereReset; }

    private:
        QuestData() = default;
        QuestData(bool questsWereReset, Quest newState, Quest previousState)
            : NewState(std::move(newState)), _previousState(std::move(previousState)), _questsWereReset(questsWereReset) {}

        Quest _previousState;
        bool _questsWereReset = false;
    };

    // --- editor fields ---
    rt::Event<> onBurstEffect;
    rt::Event<> onQuestProgressCompleted;
    rt::Event<> onQuestProgressNotCompleted;
    engine::Ref<engine::TextLabel> progressText;
    engine::Ref<VantorSDK::Scripts::UI::DeltaProgressBar> progressBar;
    engine::Ref<engine::Animator> ownAnimator;
    engine::Ref<Loader::RewardLoader> rewardLoader;
    float delayBeforeDisappear = 1.0f;
    engine::Ref<engine::ParticleSystem> completedBurstPs;

    // Called once by the loader after spawning: keeps the command, listens to the coin effect and
    // switches the panel off.
    void Initialize(std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> openStreakWindow);

    // Bound to the template's clips and the bar.
    void OnAppeared();
    void OnProgressFinishedChanging();
    void OnProgressFilled();
    void OnBurstEffect();

    // Developer actions: a made-up quest going from 3 to 5, respectively to 10, of 10.
    void Test();
    void TestComplete();

    // Shows the bar growing from old to new of required: nothing when they are equal; a requirement of
    // nothing or less is a full bar.
    void Animate(int newProgress, int oldProgress, int requiredProgress);

    const QuestData& Shown() const { return _questData; }
    bool QuestCompleted() const { return _questCompleted; }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnRewardAnimationStarted();
    void OnRewardAnimationFinished();
    void ShowTestQuest(int from, int to);
    rt::Task<> LoadRewardIcon(Quest quest);
    static engine::Routine Disappear(engine::Ref<QuestProgressAnimation> self);

    QuestData _questData = QuestData::Invalid;
    std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> _openStreakWindow;
    bool _questCompleted = false;
    rt::Subscription _started, _finished;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::QuestProgressAnimation, "VantorSDK.Streak.Scripts.UI.QuestProgressAnimation")
