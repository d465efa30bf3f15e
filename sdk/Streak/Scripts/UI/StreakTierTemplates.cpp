/*
 * Registers builder functions for the badge, the mascot and the tier info row under their template
 * names. Each builder makes a root under the given parent, keeps it inactive while it adds
 * components and links their fields, then switches it on and returns it. Registration has to come
 * before a prefab is instantiated by one of these names.
 */
#include "sdk/Streak/Scripts/UI/StreakTierTemplates.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/UI/BonusPanelDisplay.h"
#include "sdk/Streak/Scripts/Loader/BadgeLoader.h"
#include "sdk/Streak/Scripts/UI/BadgeDisplay.h"
#include "sdk/Streak/Scripts/UI/BonusPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/MascotDisplay.h"
#include "sdk/Streak/Scripts/UI/StreakViewParts.h"
#include "sdk/Streak/Scripts/UI/TierInfoDisplay.h"

namespace VantorSDK::Streak::Scripts::UI {

void RegisterStreakTierTemplates() {
    engine::Prefab::Register(kBadgeTemplate, [](engine::Transform* parent) {
        auto* root = Parts::Object("Badge", parent, {200, 200});
        root->SetActive(false); // fields in place before it wakes
        root->AddComponent<engine::Image>();
        auto* animator = root->AddComponent<engine::Animator>();
        // The names come from BadgeDisplay's constants, so the animator and the code that drives
        // it cannot drift apart. The highlight is a lasting state and so a Bool, while the other
        // two are one-shot triggers.
        animator->AddParameter(BadgeDisplay::kActive, engine::Animator::ParameterType::Bool);
        animator->AddParameter(BadgeDisplay::kInstantActive, engine::Animator::ParameterType::Trigger);
        animator->AddParameter(BadgeDisplay::kFlash, engine::Animator::ParameterType::Trigger);
        auto* badge = root->AddComponent<BadgeDisplay>();
        badge->animator = animator;
        badge->showRewardPercentage = true;
        badge->requiredTokensText = Parts::Label("Required Tokens", root->transform(), {0, -70}, 36);
        badge->rewardPercentageText = Parts::Label("Reward Percentage", root->transform(), {-20, 0}, 64);
        badge->percentageText = Parts::Label("Percentage", root->transform(), {50, 0}, 40);
        // The sign is a fixed label of its own, so an update of the number leaves it alone.
        badge->percentageText->SetText("%");
        auto* button = root->AddComponent<engine::Button>();
        button->onClick += rt::Delegate<>::Member<&BadgeDisplay::OnClick>(badge);
        root->SetActive(true);
        return root;
    });
    engine::Prefab::Register(kMascotTemplate, [](engine::Transform* parent) {
        using platform::vectoranim::VectorClip;
        auto* root = Parts::Object("Mascot", parent, {600, 600});
        root->SetActive(false);
        auto* image = root->AddComponent<platform::vectoranim::VectorImage>();
        auto idle = std::make_shared<const VectorClip>(VectorClip{"Idle", 2.0f, true});
        auto cheer = std::make_shared<const VectorClip>(VectorClip{"Cheer", 1.0f, false});
        auto jump = std::make_shared<const VectorClip>(VectorClip{"Jump", 1.2f, false});
        // The same clip objects are listed here and handed to the mascot below, so both refer to
        // identical instances and not to equal copies.
        image->clips = {idle, cheer, jump};
        auto* mascot = root->AddComponent<MascotDisplay>();
        mascot->mascot = image;
        mascot->mascotIdleClip = idle;
        mascot->mascotReactions = {{Data::RewardType::StreakTokens, {cheer}},
                                   {Data::RewardType::StreakTokens, {jump}},
                                   {Data::RewardType::KeepStreak, {jump, cheer}}};
        root->SetActive(true);
        return root;
    });
    engine::Prefab::Register(kTierInfoRowTemplate, [](engine::Transform* parent) {
        auto* root = Parts::Object("Tier Info Row", parent, {900, 220});
        root->SetActive(false);
        auto* row = root->AddComponent<TierInfoDisplay>();
        // Fetched when a row is built, not at registration, and shared by the row, its badge
        // loader and its bonus panel.
        auto* theme = Data::StreakTheme::Retrieve();
        row->theme = theme;
        auto* badgeContainer = Parts::Object("Badge Container", root->transform(), {200, 200}, {-320, 0});
        // The container starts empty; the loader fills it with the tier's badge at run time.
        auto* loader = badgeContainer->AddComponent<Loader::BadgeLoader>();
        loader->badgeContainer = badgeContainer->transform();
        loader->theme = theme;
        // With this on, loading a badge for a new tier sets its flash trigger; a row that merely
        // lists a tier keeps it off.
        loader->flashOnNewLevel = false;
        row->badgeLoader = loader;
        row->tierTitleText = Parts::Label("Tier Title", root->transform(), {0, 50}, 48);
        row->bonusPanelDisplay = Parts::BonusPanel(root->transform(), {120, -50}, theme);
        root->SetActive(true);
        return root;
    });
}

} // namespace VantorSDK::Streak::Scripts::UI
