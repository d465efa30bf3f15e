/*
 * Registers factories for the streak window, the streak point panel, the dashboard's version of
 * that panel and the streak point animation, then calls the registrations of two quest templates.
 * Each factory builds its objects and connects buttons and timers to the methods that handle them;
 * the data is filled in later. The dashboard and animation factories instantiate the point panel,
 * and the window factory instantiates the claim button's template, so those must be registered
 * before the factories run. The window's quest list and info button only hold templates, to be
 * instantiated later.
 */
#include "sdk/Streak/Scripts/UI/Window/StreakViewTemplates.h"

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "sdk/Scripts/UI/CountdownTimer.h"
#include "sdk/Scripts/UI/ScaleOnEventEffect.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/Loader/BadgeLoader.h"
#include "sdk/Streak/Scripts/UI/ClaimButton.h"
#include "sdk/Streak/Scripts/UI/HoveringCoin.h"
#include "sdk/Streak/Scripts/UI/ProgressionDisplay.h"
#include "sdk/Streak/Scripts/UI/ProgressionTemplates.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestDisplayTemplate.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestListDisplay.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestProgressAnimationTemplate.h"
#include "sdk/Streak/Scripts/UI/RedirectToStreakWindow.h"
#include "sdk/Streak/Scripts/UI/StreakPointAnimation.h"
#include "sdk/Streak/Scripts/UI/StreakPointClaimButton.h"
#include "sdk/Streak/Scripts/UI/StreakPointClaimButtonTemplate.h"
#include "sdk/Streak/Scripts/UI/StreakPointPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/StreakViewParts.h"
#include "sdk/Streak/Scripts/UI/Window/StreakInfoWindowTemplate.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindowVisibilityEventSource.h"

namespace VantorSDK::Streak::Scripts::UI {

namespace {

// The timer sits on the label's own object and writes its countdown into that label. What happens
// at the end is left to the caller, through onTimerEnd.
VantorSDK::Scripts::UI::CountdownTimer* Timer(const char* name, engine::Transform* parent, engine::Vector2 position) {
    auto* label = Parts::Label(name, parent, position, 40);
    auto* timer = label->gameObject()->AddComponent<VantorSDK::Scripts::UI::CountdownTimer>();
    timer->countdownText = label;
    return timer;
}

// The label is a child that ignores raycasts, so presses on the text reach the button's image
// behind it.
engine::Button* TextButton(const char* name, engine::Transform* parent, engine::Vector2 position, const char* text) {
    auto* object = Parts::Object(name, parent, {600, 120}, position);
    object->AddComponent<engine::Image>();
    Parts::Label("Text", object->transform(), {0, 0}, 44)->SetText(text);
    return object->AddComponent<engine::Button>();
}

// Returns a ClaimButton because the window's closeButton field takes one, yet a press here runs
// StreakWindow::Close and claims nothing.
ClaimButton* CloseButton(engine::Transform* parent, StreakWindow* window) {
    auto* close = Parts::Object("Close", parent, {120, 120}, {440, 860});
    auto* image = close->AddComponent<engine::Image>();
    auto* button = close->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    button->onClick += rt::Delegate<>::Member<&StreakWindow::Close>(window);
    auto* claim = close->AddComponent<ClaimButton>();
    // The wrapper refers to the very button whose onClick was bound above, so whatever acts
    // through the wrapper acts on the button that closes the window.
    claim->button = button;
    return claim;
}

} // namespace

void RegisterStreakViewTemplates() {
    engine::Prefab::Register(kStreakWindowTemplate, [](engine::Transform* parent) {
        auto* root = Parts::Object("Streak Window", parent, {1080, 1920});
        root->SetActive(false); // fields in place before it wakes
        auto* canvas = root->AddComponent<engine::Canvas>();
        // Leaves room for the info window, which sorts at 850 and so lies above this one.
        canvas->SetSortingOrder(800);
        root->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.2f, 0.95f});
        auto* window = root->AddComponent<StreakWindow>();
        root->AddComponent<StreakWindowVisibilityEventSource>();
        auto* theme = Data::StreakTheme::Retrieve();
        window->ownCanvas = canvas;
        window->ownAnimator = root->AddComponent<engine::Animator>();
        // The parameter is declared with the window's own constant, so the name the animator knows
        // cannot drift from the one the window uses.
        window->ownAnimator->AddParameter(StreakWindow::kLoading, engine::Animator::ParameterType::Bool);
        window->progressionDisplay = Parts::Progression(root->transform(), theme);
        auto* questList = Parts::Object("Quest List", root->transform(), {1000, 500}, {0, -700});
        window->questListDisplay = questList->AddComponent<QuestListDisplay>();
        // Only names the template, so the quest display may be registered after this factory, as
        // happens at the end of this function.
        window->questListDisplay->questTemplate = engine::Prefab(kQuestDisplayTemplate);
        window->questListDisplay->questContainerContent = Parts::Object("Content", questList->transform(), {1000, 500})->transform();
        // A sibling of the content, not a child, so clearing the content's children leaves it
        // alone. It starts hidden.
        auto* loading = Parts::Label("Loading", questList->transform(), {0, 0}, 44);
        loading->SetText("Loading quests...");
        loading->gameObject()->SetActive(false);
        window->questListDisplay->questContainerLoading = loading->transform();
        window->streakPointsText = Parts::Label("Streak Points", root->transform(), {-250, 840}, 56);
        window->collectionDayTimer = Timer("Collection Timer", root->transform(), {-250, 770});
        window->collectionDayTimer->onTimerEnd += rt::Delegate<>::Member<&StreakWindow::OnCollectionTimerExpired>(window);
        // Its 56-unit box reaches down to -420 - 28 = -448, just above the quest list, whose top
        // edge is at -700 + 250 = -450.
        window->questResetTimer = Timer("Quest Reset Timer", root->transform(), {0, -420});
        window->questResetTimer->onTimerEnd += rt::Delegate<>::Member<&StreakWindow::OnQuestTimerExpired>(window);
        // Made while the window's root is still inactive, so the claim button is wired together
        // with the rest before the window wakes.
        engine::GameObject* claim = engine::Object::Instantiate(engine::Prefab(kStreakPointClaimButtonTemplate), root->transform());
        claim->rectTransform()->SetAnchoredPosition({250, 800});
        // The claim button's template must carry this component on its root: the pointer is used
        // below without a check.
        auto* claimButton = claim->GetComponent<StreakPointClaimButton>();
        window->claimButton = claimButton;
        // A press on the claim button is the player's attempt to collect, whatever the server says.
        if (claimButton->ownButton && claimButton->ownButton->button)
            claimButton->ownButton->button->onClick += rt::Delegate<>::Member<&StreakWindow::OnAttemptedToCollectStreakPoints>(window);
        window->closeButton = CloseButton(root->transform(), window);
        // Shares its place with the quest claim button below, so only one of the two should be
        // shown at a time. At -880 and 120 high it covers -820 to -940, which lies over the lower
        // end of the quest list.
        window->forcedCollectButton = TextButton("Collect Streak Points", root->transform(), {0, -880}, "Collect your streak points");
        // A press does two things, in this order: it starts the claim through the claim button's
        // own handler, then tells the window of the attempt. The ordinary claim button needs only
        // the second added here.
        window->forcedCollectButton->onClick += rt::Delegate<>::Member<&StreakPointClaimButton::OnClaimButtonPressed>(claimButton);
        window->forcedCollectButton->onClick += rt::Delegate<>::Member<&StreakWindow::OnAttemptedToCollectStreakPoints>(window);
        // Hidden from the start; both forced buttons wait for something to switch them on.
        window->forcedCollectButton->gameObject()->SetActive(false);
        window->forcedQuestClaimButton = TextButton("Claim All Quests", root->transform(), {0, -880}, "Claim your quests");
        window->forcedQuestClaimButton->onClick += rt::Delegate<>::Member<&StreakWindow::OnCollectAllQuestsPressed>(window);
        window->forcedQuestClaimButton->gameObject()->SetActive(false);
        // Held as a template, so no info window exists until one is asked for.
        window->infoWindowTemplate = engine::Prefab(kStreakInfoWindowTemplate);
        TextButton("Info", root->transform(), {-440, 860}, "i")->onClick +=
            rt::Delegate<>::Member<&StreakWindow::OnInfoButtonPressed>(window);
        root->SetActive(true);
        return root;
    });
    // The shared panel: the dashboard and the animation both start from an instance of it, so a
    // change to its layout or wiring reaches both.
    engine::Prefab::Register(kStreakPointPanelTemplate, [](engine::Transform* parent) {
        auto* root = Parts::Object("Streak Point Panel", parent, {300, 160});
        root->SetActive(false); // fields in place before it wakes
        root->AddComponent<engine::Image>();
        auto* panel = root->AddComponent<StreakPointPanelDisplay>();
        auto* button = root->AddComponent<engine::Button>();
        button->onClick += rt::Delegate<>::Member<&StreakPointPanelDisplay::Open>(panel);
        // The panel exposes its button so that a template built on it can reach the button without
        // searching, as the dashboard's does.
        panel->button = button;
        panel->panelAnimator = root->AddComponent<engine::Animator>();
        panel->panelAnimator->AddParameter(StreakPointPanelDisplay::kVisible, engine::Animator::ParameterType::Bool);
        panel->panelAnimator->AddParameter(StreakPointPanelDisplay::kInstantlyVisible, engine::Animator::ParameterType::Trigger);
        // Shining has an object and an animator of its own, at the panel's full size, so it can
        // run independently of the panel's showing and hiding.
        auto* shine = Parts::Object("Shine", root->transform(), {300, 160});
        panel->shineAnimator = shine->AddComponent<engine::Animator>();
        panel->shineAnimator->AddParameter(StreakPointPanelDisplay::kShining, engine::Animator::ParameterType::Bool);
        auto* badge = Parts::Object("Tier Badge", root->transform(), {100, 100}, {-100, 0});
        auto* loader = badge->AddComponent<Loader::BadgeLoader>();
        // The badge object hosts the loader and is also its container, so a loaded badge belongs
        // to this 100 by 100 box at the panel's left.
        loader->badgeContainer = badge->transform();
        loader->theme = Data::StreakTheme::Retrieve();
        panel->badgeLoader = loader;
        panel->streakPointsText = Parts::Label("Streak Points", root->transform(), {50, 0}, 44);
        root->SetActive(true);
        return root;
    });
    engine::Prefab::Register(kStreakDashboardPanelTemplate, [](engine::Transform* parent) {
        // Adds to a finished panel instead of building one, so the panel's own fields, including
        // the button read below, are already set.
        engine::GameObject* root = engine::Object::Instantiate(engine::Prefab(kStreakPointPanelTemplate), parent);
        auto* panel = root->GetComponent<StreakPointPanelDisplay>();
        auto* redirect = root->AddComponent<RedirectToStreakWindow>();
        redirect->streakPanel = panel;
        redirect->panelButton = panel->button;
        // The redirect hears of each panel setup through this event, so the panel needs no
        // knowledge of it.
        panel->onSetup += rt::Delegate<>::Member<&RedirectToStreakWindow::OnPanelSetup>(redirect);
        return root;
    });
    engine::Prefab::Register(kStreakPointAnimationTemplate, [](engine::Transform* parent) {
        auto* root = Parts::Object("Streak Point Animation", parent, {400, 400});
        root->SetActive(false);
        auto* animation = root->AddComponent<StreakPointAnimation>();
        // The same panel as the dashboard's, hidden until a level's streak points count up in it.
        engine::GameObject* panelObject = engine::Object::Instantiate(engine::Prefab(kStreakPointPanelTemplate), root->transform());
        auto* panel = panelObject->GetComponent<StreakPointPanelDisplay>();
        // The root is still inactive, so these settings are in place before the panel wakes. They
        // turn off its own updating, its shine for claimable quests and its presses, leaving the
        // panel to the animation.
        panel->autoUpdateStreakPoints = false;
        panel->shineWhenClaimableQuestAvailable = false;
        panel->SetInteractable(false);
        // The panel's own switch stays off when the root is activated below, so showing the
        // animation does not show the panel with it.
        panelObject->SetActive(false);
        animation->streakPointPanelDisplay = panel;
        auto* coinObject = Parts::Object("Hovering Coin", root->transform(), {120, 120}, {-200, 0});
        coinObject->AddComponent<engine::Image>();
        auto* coin = coinObject->AddComponent<HoveringCoin>();
        auto* scale = coinObject->AddComponent<VantorSDK::Scripts::Effects::ScaleOnEventEffect>();
        scale->limitOneHitPerFrame = true;
        // The coin reaches the scaling effect through this field; both sit on the same object, so
        // the whole coin is what scales.
        coin->scalingHitEffect = scale;
        // The coin spins (a state tagged "Hovering") until "Hide".
        auto* spin = engine::AnimationClip::Create("Hovering Coin - Spin", 1.0f, true);
        auto* animator = coinObject->AddComponent<engine::Animator>();
        const int layer = animator->AddLayer("Base Layer");
        animator->AddState(layer, "Spin", {spin});
        // The tag, not the state's name, marks the coin as hovering. Renaming the state is
        // harmless only if the tag is set on the new name too.
        animator->SetStateTag(layer, "Spin", HoveringCoin::kHovering);
        // Has no clip and no hovering tag, so once the animator is here the coin no longer counts
        // as hovering.
        animator->AddState(layer, "Hidden", {}, 0.0f, false);
        animator->AddTransition(layer, "", "Hidden", HoveringCoin::kHide);
        coin->coinAnimator = animator;
        animation->hoveringCoin = coin;
        root->SetActive(true);
        return root;
    });
    // These two live with their own views; registering them here means one call covers the quest
    // templates the streak window depends on.
    RegisterQuestProgressAnimationTemplate();
    RegisterQuestDisplayTemplate();
}

} // namespace VantorSDK::Streak::Scripts::UI
