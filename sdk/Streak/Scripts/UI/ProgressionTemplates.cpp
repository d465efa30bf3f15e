/*
 * Builds the object tree of the streak ladder in code and registers two templates for later
 * copies, a badge loader and a pop-up. Progression makes the root, then wires the display to the
 * bar, the badge strip, the tier panel and the jar; private helpers build the last two and hand
 * back the component that the display keeps. One theme pointer is passed down to display, tier
 * panel and jar, while the badge template fetches its theme by itself. The display and the spawner
 * know the templates by path, so registration has to come before the first copy is asked for.
 */
#include "sdk/Streak/Scripts/UI/ProgressionTemplates.h"

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "sdk/Scripts/UI/DelayedProgressBar.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/Loader/BadgeLoader.h"
#include "sdk/Streak/Scripts/Loader/RewardLoader.h"
#include "sdk/Streak/Scripts/UI/BonusPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/ConsumptionPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/CurrentTierDisplay.h"
#include "sdk/Streak/Scripts/UI/ProgressionDisplay.h"
#include "sdk/Streak/Scripts/UI/StreakRewardReceptacle.h"
#include "sdk/Streak/Scripts/UI/StreakViewParts.h"
#include "sdk/Streak/Scripts/UI/Window/KeptStreakPopupWindow.h"

namespace VantorSDK::Streak::Scripts::UI {

// Nothing is built at this point. The two builders capture no state; they receive a parent, make
// their tree below it and return its root.
void RegisterProgressionTemplates() {
    engine::Prefab::Register(kBadgeLoaderTemplate, [](engine::Transform* parent) {
        auto* root = Parts::Object("Badge Loader", parent, {120, 120});
        root->SetActive(false); // fields in place before it wakes
        auto* loader = root->AddComponent<Loader::BadgeLoader>();
        loader->badgeContainer = root->transform();
        // The theme is looked up when the builder runs, not at registration, because a builder is
        // given a parent and no theme.
        loader->theme = Data::StreakTheme::Retrieve();
        loader->flashOnNewLevel = false;
        root->SetActive(true);
        return root;
    });
    engine::Prefab::Register(kKeptStreakPopupTemplate, [](engine::Transform* parent) {
        auto* root = Parts::Object("Keep Streak Animation Window", parent, {1080, 1920});
        root->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.5f});
        auto* popup = root->AddComponent<KeptStreakPopupWindow>();
        // The pop-up's clip: it appears, dissolves and fades out.
        auto* clip = engine::AnimationClip::Create("Kept Streak - Show", 1.5f);
        // Both names must match the handlers registered on the pop-up below. The dissolve starts a
        // third of the way through the 1.5 second clip, and the second event sits at its very end,
        // so changing the length means moving that event too.
        clip->AddEvent({0.5f, "BeginDissolve"});
        clip->AddEvent({1.5f, "FadeOutFinished"});
        auto* animator = root->AddComponent<engine::Animator>();
        animator->AddLayer("Base Layer");
        // The 0 is the index of the layer added just above, so the layer has to exist first.
        animator->AddState(0, "Show", {clip});
        popup->RegisterAnimationEvent("BeginDissolve", [popup] { popup->BeginDissolve(); });
        popup->RegisterAnimationEvent("FadeOutFinished", [popup] { popup->FadeOutFinished(); });
        Parts::Label("Kept", root->transform(), {0, 0}, 72)->SetText("Streak kept!");
        return root;
    });
}

namespace Parts {

namespace {

// Makes a bar layer as wide as the badge strip. The Filled type lets the progress bar show part of
// the image without resizing the object.
engine::Image* Fill(engine::Transform* parent, const char* name, engine::Color color) {
    auto* image = Object(name, parent, {kBadgeStripWidth, 40})->AddComponent<engine::Image>();
    image->type = engine::Image::Type::Filled;
    image->SetColor(color);
    return image;
}

// Lays the tier badge out on the left, at x -320, with the bonus and consumption panels stacked at
// x 120. The returned display holds pointers to the pieces made here, so a new panel needs both an
// object and an assignment.
CurrentTierDisplay* CurrentTier(engine::Transform* parent, Data::StreakTheme* theme) {
    auto* root = Object("Current Tier", parent, {900, 300}, {0, -100});
    auto* display = root->AddComponent<CurrentTierDisplay>();
    display->theme = theme;
    display->currentLevelNameText = Label("Tier Name", root->transform(), {0, 120}, 56);
    display->bonusPanelDisplay = BonusPanel(root->transform(), {120, 20}, theme);
    display->consumptionPanelDisplay = ConsumptionPanel(root->transform(), {120, -90}, theme);
    auto* badge = Object("Tier Badge", root->transform(), {200, 200}, {-320, -30});
    auto* loader = badge->AddComponent<Loader::BadgeLoader>();
    // The loader sits on the same object it uses as its container, so the 200 by 200 badge area is
    // set by this object's size.
    loader->badgeContainer = badge->transform();
    loader->theme = theme;
    display->badgeLoader = loader;
    return display;
}

// Builds the jar with its icon, total and animators, and puts the click handler and the pop-up
// spawner on the same root.
StreakRewardReceptacle* Jar(engine::Transform* parent, Data::StreakTheme* theme) {
    auto* root = Object("Token Jar", parent, {260, 260}, {0, -400});
    auto* jar = root->AddComponent<StreakRewardReceptacle>();
    jar->theme = theme;
    auto* icon = Object("Jar Icon", root->transform(), {200, 200});
    auto* loader = icon->AddComponent<Loader::RewardLoader>();
    loader->questRewardContainer = icon->transform();
    loader->theme = theme;
    jar->rewardLoader = loader;
    // A small marker 40 units above the jar's own position; the receptacle gets its transform as
    // the place where token rewards end up.
    jar->tokenRewardDestination = Object("Destination", root->transform(), {10, 10}, {0, 40})->rectTransform();
    jar->tokenTotalText = Label("Token Total", root->transform(), {0, -110}, 48);
    jar->animator = root->AddComponent<engine::Animator>();
    // Parameter names come from the receptacle's own constants, so the component that fires a
    // trigger and the animator that declares it cannot drift apart.
    jar->animator->AddParameter(StreakRewardReceptacle::kReceivedReward, engine::Animator::ParameterType::Trigger);
    auto* maxed = Object("Maxed", root->transform(), {260, 260});
    // The maxed effect has its own animator on a child object, so its trigger is independent of
    // the one for a received reward.
    jar->maxTokenAnimator = maxed->AddComponent<engine::Animator>();
    jar->maxTokenAnimator->AddParameter(StreakRewardReceptacle::kMaxed, engine::Animator::ParameterType::Trigger);
    root->AddComponent<engine::Button>()->onClick += rt::Delegate<>::Member<&StreakRewardReceptacle::OnClick>(jar);
    // The spawner is given the path and not a built pop-up, so no pop-up exists until one is
    // spawned.
    root->AddComponent<KeptStreakWindowSpawner>()->keptStreakWindowTemplate = kKeptStreakPopupTemplate;
    return jar;
}

} // namespace

// Creates the whole ladder below one root and returns the display that ties it together. The
// caller's theme is shared by the pieces that need one.
ProgressionDisplay* Progression(engine::Transform* parent, Data::StreakTheme* theme) {
    auto* root = Object("Progression", parent, {1000, 1200}, {0, 200});
    auto* display = root->AddComponent<ProgressionDisplay>();
    display->theme = theme;
    display->badgeLoaderTemplate = kBadgeLoaderTemplate;
    display->mascotContainer = Object("Mascot", root->transform(), {600, 600}, {0, 250})->rectTransform();
    display->progressionHeaderText = Label("Progression Heading", root->transform(), {0, 560}, 52);
    auto* bar = Object("Progress Bar", root->transform(), {kBadgeStripWidth, 40}, {0, 120});
    auto* progress = bar->AddComponent<VantorSDK::Scripts::UI::DelayedProgressBar>();
    // Unscaled time keeps the bar moving when the game's time scale is slowed or set to zero.
    progress->useUnscaledTime = true;
    progress->deltaFill = Fill(bar->transform(), "Delta Fill", {1, 0.9f, 0.5f, 1});
    progress->currentFill = Fill(bar->transform(), "Current Fill", {1, 0.7f, 0, 1});
    display->progressBar = progress;
    // The strip has the same position and width as the bar, so a badge placed at a fraction of the
    // strip lines up with that fraction of the fill: halfway is 400 of 800. Move or resize both
    // together.
    display->progressionBadgeContainer = Object("Badges", root->transform(), {kBadgeStripWidth, 120}, {0, 120})->rectTransform();
    display->currentTierDisplay = CurrentTier(root->transform(), theme);
    display->streakRewardReceptacle = Jar(root->transform(), theme);
    return display;
}

} // namespace Parts

} // namespace VantorSDK::Streak::Scripts::UI
