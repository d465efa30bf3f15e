/*
 * Registers a builder that assembles one quest card and returns its root. The root is created
 * inactive and gets the QuestDisplay first; the parts built after it are stored in the fields of
 * the card, the reward loader or the button before the root is switched on at the end. A press
 * goes from the engine button through onClick to the card. Theme and sprites are looked up inside
 * the builder, so when a card is built and not when the template is registered.
 */
#include "sdk/Streak/Scripts/UI/Quest/QuestDisplayTemplate.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "sdk/Scripts/UI/DeltaProgressBar.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/Loader/RewardLoader.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestClaimButton.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestDisplay.h"
#include "sdk/Streak/Scripts/UI/StreakPointClaimButtonTemplate.h"
#include "sdk/Streak/Scripts/UI/StreakViewParts.h"

namespace VantorSDK::Streak::Scripts::UI {

void RegisterQuestDisplayTemplate() {
    engine::Prefab::Register(kQuestDisplayTemplate, [](engine::Transform* parent) {
        auto* root = Parts::Object("Quest Display", parent, {1000, 160});
        root->SetActive(false); // fields in place before it wakes
        auto* card = root->AddComponent<QuestDisplay>();
        card->backgroundImage = root->AddComponent<engine::Image>();
        // The values are background, finished progress bar colour and element alpha. An open card
        // uses alpha 1.0 and a claimed one 0.5, both within the scheme's 0..1 range.
        card->unclaimedColorScheme = {{0.2f, 0.2f, 0.35f, 1}, {1, 0.85f, 0.2f, 1}, 1.0f};
        card->claimedColorScheme = {{0.15f, 0.15f, 0.2f, 1}, {0.4f, 0.8f, 0.4f, 1}, 0.5f};

        auto* icon = Parts::Object("Reward", root->transform(), {130, 130}, {-410, 0});
        auto* loader = icon->AddComponent<Loader::RewardLoader>();
        loader->questRewardContainer = icon->transform();
        loader->theme = Data::StreakTheme::Retrieve();
        card->rewardLoader = loader;
        // Has the same size and offset as the reward icon, so the half-transparent black covers
        // exactly that square. It starts hidden; a claimed card shows it.
        auto* darken = Parts::Object("Darken Reward Frame", root->transform(), {130, 130}, {-410, 0});
        card->darkenRewardFrameImage = darken->AddComponent<engine::Image>();
        card->darkenRewardFrameImage->SetColor({0, 0, 0, 0.5f});
        darken->SetActive(false);

        card->descriptionText = Parts::Label("Description", root->transform(), {-60, 40}, 40);
        card->progressText = Parts::Label("Progress Text", root->transform(), {160, 40}, 36);
        card->progressBar = Parts::DeltaBar(root->transform(), {520, 36}, {-60, -30});
        card->alphaText = {card->descriptionText, card->progressText};
        card->alphaImages = {card->progressBar->gameObject()->GetComponent<engine::Image>()};

        auto* buttonObject = Parts::Object("Quest Button", root->transform(), {240, 110}, {360, 0});
        auto* image = buttonObject->AddComponent<engine::Image>();
        auto* button = buttonObject->AddComponent<engine::Button>();
        button->SetTargetGraphic(image);
        auto* claim = buttonObject->AddComponent<ClaimButton>();
        claim->button = button;
        claim->buttonText = Parts::Label("Text", buttonObject->transform(), {0, 0}, 40);
        claim->loadingText = Parts::Label("Loading", buttonObject->transform(), {0, 0}, 40);
        claim->loadingText->SetText("...");
        claim->loadingText->gameObject()->SetActive(false);
        claim->claimableSprite = engine::SpriteCatalog::Get(kClaimableSprite);
        claim->notClaimableSprite = engine::SpriteCatalog::Get(kNotClaimableSprite);
        claim->claimedSprite = engine::SpriteCatalog::Get(kClaimedSprite);
        // Gives the button a picture before the card has been set up with a quest.
        image->SetSprite(claim->notClaimableSprite.Get());
        auto* questButton = buttonObject->AddComponent<QuestClaimButton>();
        questButton->claimButton = claim;
        auto* adIcon = Parts::Object("Ad Icon", buttonObject->transform(), {40, 40}, {100, 40});
        adIcon->AddComponent<engine::Image>()->SetSprite(engine::SpriteCatalog::Get("ad_marker"));
        adIcon->SetActive(false);
        questButton->adIconElements = {adIcon->transform()};
        card->questClaimButton = questButton;
        // The delegate is bound to this card instance, so in a list of cards a press reaches the
        // card its button belongs to.
        button->onClick += rt::Delegate<>::Member<&QuestDisplay::OnClaimButtonClicked>(card);
        root->SetActive(true);
        return root;
    });
}

} // namespace VantorSDK::Streak::Scripts::UI
