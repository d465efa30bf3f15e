/*
 * Builds the quest progress panel from code: each instantiation creates an inactive root, adds the
 * panel component, hangs the icon loader, label, bar and burst beneath it and ties the bar's
 * events back to the panel. The animator comes last, and only then is the root switched on. From
 * there the clips and the bar drive the panel through its callbacks, while the panel steers the
 * animator with two triggers.
 */
#include "sdk/Streak/Scripts/UI/Quest/QuestProgressAnimationTemplate.h"

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Prefab.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "sdk/Scripts/UI/DeltaProgressBar.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/Loader/RewardLoader.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestProgressAnimation.h"
#include "sdk/Streak/Scripts/UI/StreakViewParts.h"
#include "sdk/Streak/Scripts/UI/Window/StreakViewTemplates.h"

namespace VantorSDK::Streak::Scripts::UI {

namespace {


void PanelAnimator(engine::Animator* animator) {
    // Unscaled time lets the clips, and the callbacks they carry, run on while the game's time
    // scale is 0.
    animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
    const int base = animator->AddLayer("Base Layer");
    auto* appear = engine::AnimationClip::Create("Quest Progress - Appear", kQuestProgressAppearSeconds);
    appear->AddEvent({kQuestProgressAppearSeconds, "OnAppeared"});
    animator->AddState(base, "Appear", {appear});
    // No clip here: the panel rests in this state until the "Complete" or "Disappear" trigger
    // moves it on.
    animator->AddState(base, "Shown", {}, 0.0f);
    auto* complete = engine::AnimationClip::Create("Quest Progress - Complete", kQuestProgressCompleteSeconds);
    // Half of the 0.6 s clip puts the burst at 0.3 s, while the icon is still playing its
    // completion.
    complete->AddEvent({kQuestProgressCompleteSeconds / 2, "OnBurstEffect"});
    // Stays at the end of its clip, so that a wait while it plays ends.
    animator->AddState(base, "Complete", {complete});
    animator->AddState(base, "Disappear", {engine::AnimationClip::Create("Quest Progress - Disappear", kQuestProgressDisappearSeconds)});
    animator->AddState(base, "Gone", {}, 0.0f);
    animator->AddTransition(base, "Appear", "Shown");
    animator->AddTransition(base, "Shown", "Complete", QuestProgressAnimation::kComplete);
    animator->AddTransition(base, "Shown", "Disappear", QuestProgressAnimation::kDisappear);
    // Disappear can be reached from both states: an unfinished quest leaves straight from Shown, a
    // completed one by way of Complete.
    animator->AddTransition(base, "Complete", "Disappear", QuestProgressAnimation::kDisappear);
    animator->AddTransition(base, "Disappear", "Gone");
}

} // namespace

void RegisterQuestProgressAnimationTemplate() {
    engine::Prefab::Register(kQuestProgressAnimationTemplate, [](engine::Transform* parent) {
        auto* root = Parts::Object("Quest Progress Animation", parent, {800, 200});
        root->SetActive(false); // fields in place before it wakes
        root->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.2f, 0.9f});
        auto* panel = root->AddComponent<QuestProgressAnimation>();
        auto* icon = Parts::Object("Reward", root->transform(), {160, 160}, {-300, 0});
        auto* loader = icon->AddComponent<Loader::RewardLoader>();
        loader->questRewardContainer = icon->transform();
        loader->theme = Data::StreakTheme::Retrieve();
        panel->rewardLoader = loader;
        panel->progressText = Parts::Label("Progress Text", root->transform(), {60, 40}, 40);
        auto* bar = Parts::DeltaBar(root->transform(), {480, 40}, {60, -40});
        panel->progressBar = bar;
        // The panel's handler takes no argument, so a lambda drops the bar's float; the panel and
        // the 1 form the delegate's key.
        bar->finishedChanging += rt::Delegate<float>::WithKey(
            panel, 1, [panel](float) { panel->OnProgressFinishedChanging(); }, "OnProgressFinishedChanging");
        bar->filled += rt::Delegate<>::Member<&QuestProgressAnimation::OnProgressFilled>(panel);
        panel->completedBurstPs = Parts::Object("Completed Burst", icon->transform(), {160, 160})->AddComponent<engine::ParticleSystem>();
        panel->ownAnimator = root->AddComponent<engine::Animator>();
        PanelAnimator(panel->ownAnimator.Get());
        root->SetActive(true);
        return root;
    });
}

} // namespace VantorSDK::Streak::Scripts::UI
