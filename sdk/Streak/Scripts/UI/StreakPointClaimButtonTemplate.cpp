/*
 * Builds the claim button's object tree in code and registers the builder under the template's
 * name. The root carries the shine animator and StreakPointClaimButton; one child holds the
 * clickable ClaimButton with its two labels, the other the lock with its own animator. The root
 * stays inactive while components are added and linked, and is activated only when the click
 * handler is in place, so that order must be kept.
 */
#include "sdk/Streak/Scripts/UI/StreakPointClaimButtonTemplate.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/ScriptableObject.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/RedeemVantorPointGiftWindowTemplate.h"
#include "sdk/Streak/Scripts/UI/StreakPointClaimButton.h"

namespace VantorSDK::Streak::Scripts::UI {

namespace {

engine::TextLabel* Label(const char* name, engine::Transform* parent, const char* text) {
    auto* go = engine::GameObject::CreateUI(name, parent);
    go->rectTransform()->SetSizeDelta({360, 100});
    auto* label = go->AddComponent<engine::TextLabel>();
    label->SetFontSize(48);
    label->SetText(text);
    // Both labels lie over the button, so they must not catch the touches meant for its image.
    label->raycastTarget = false;
    return label;
}

} // namespace

void RegisterStreakPointClaimButtonTemplate() {
    engine::Prefab::Register(kStreakPointClaimButtonTemplate, [](engine::Transform* parent) {
        auto* root = engine::GameObject::CreateUI("Streak Point Claim Button", parent);
        root->rectTransform()->SetSizeDelta({400, 140});
        root->SetActive(false); // fields in place before it wakes

        auto* buttonObject = engine::GameObject::CreateUI("Button", root->transform());
        buttonObject->rectTransform()->SetSizeDelta({400, 140});
        auto* image = buttonObject->AddComponent<engine::Image>();
        auto* button = buttonObject->AddComponent<engine::Button>();
        button->SetTargetGraphic(image);
        auto* claim = buttonObject->AddComponent<ClaimButton>();
        claim->button = button;
        claim->buttonText = Label("Text", buttonObject->transform(), "");
        claim->loadingText = Label("Loading", buttonObject->transform(), "...");
        claim->loadingText->gameObject()->SetActive(false);
        claim->claimableSprite = engine::SpriteCatalog::Get(kClaimableSprite);
        claim->notClaimableSprite = engine::SpriteCatalog::Get(kNotClaimableSprite);
        claim->claimedSprite = engine::SpriteCatalog::Get(kClaimedSprite);
        // Starts with the not-claimable look, which matches the claim button's initial flag until
        // SetClaimable is called.
        image->SetSprite(claim->notClaimableSprite.Get());

        auto* lockObject = engine::GameObject::CreateUI("Lock", root->transform());
        auto* lockAnimator = lockObject->AddComponent<engine::Animator>();
        // The names come from LockDisplay's own constants, so the two cannot drift apart. The
        // unlocked state is a lasting bool, the jiggle a one-time trigger.
        lockAnimator->AddParameter(LockDisplay::kUnlocked, engine::Animator::ParameterType::Bool);
        lockAnimator->AddParameter(LockDisplay::kJiggle, engine::Animator::ParameterType::Trigger);
        auto* lock = lockObject->AddComponent<LockDisplay>();
        lock->ownAnimator = lockAnimator;

        auto* animator = root->AddComponent<engine::Animator>();
        // SetClaimable sets this parameter by the same constant, so it has to exist as a bool on
        // the root's animator.
        animator->AddParameter(StreakPointClaimButton::kShining, engine::Animator::ParameterType::Bool);
        auto* claimButton = root->AddComponent<StreakPointClaimButton>();
        claimButton->ownButton = claim;
        claimButton->lockDisplay = lock;
        claimButton->ownAnimator = animator;
        claimButton->redeemVantorPointWindowTemplate =
            engine::Prefab(VantorSDK::Scripts::Popups::kRedeemVantorPointGiftWindowTemplate);
        claimButton->clickSound = engine::AudioClip::Create("streakClaimClick");
        claimButton->rejectSound = engine::AudioClip::Create("streakClaimReject");
        claimButton->soundEffectsChannel =
            engine::ScriptableObject::CreateInstance<VantorSDK::Scripts::Channels::SoundEffectsChannel>();
        // The engine button sits on a child while the claim logic sits on the root, so this hook
        // is what carries a press to ClaimStreakPoints.
        button->onClick += rt::Delegate<>::Member<&StreakPointClaimButton::OnClaimButtonPressed>(claimButton);
        root->SetActive(true);
        return root;
    });
}

} // namespace VantorSDK::Streak::Scripts::UI
