/*
 * Registers four reward icon templates that share one factory and differ only in template name,
 * object name and sprite. Each instantiation builds an inactive object with its canvas, sorting
 * modifier, image and amount label, links them to the display component and then switches it on.
 * Amount and context are left for the display's Setup.
 */
#include "sdk/Streak/Scripts/UI/Quest/QuestRewardDisplayTemplate.h"

#include "SharedSDK/Scripts/UI/SortingModifier.h"
#include "engine/Prefab.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestRewardDisplay.h"
#include "sdk/Streak/Scripts/UI/StreakViewParts.h"

namespace VantorSDK::Streak::Scripts::UI {

namespace {

// The factory captures the two name pointers, not their text, and runs at each instantiation. The
// strings must therefore live as long as the registration, as the literals passed below do.
void RegisterIcon(const char* templateName, const char* objectName, const char* sprite) {
    engine::Prefab::Register(templateName, [objectName, sprite](engine::Transform* parent) {
        auto* root = Parts::Object(objectName, parent, {120, 120});
        root->SetActive(false); // fields in place before it wakes
        auto* canvas = root->AddComponent<engine::Canvas>();
        // Without the override a nested canvas would take its sorting from the canvas above it.
        canvas->SetOverrideSorting(true);
        auto* modifier = root->AddComponent<SharedSDK::Scripts::UI::SortingModifier>();
        // Its own canvas sorts by itself until a moving copy is told the jar's canvas to draw above.
        modifier->targetCanvas = canvas;
        modifier->baseOnSource = false;
        root->AddComponent<engine::Image>()->SetSprite(engine::SpriteCatalog::Get(sprite));
        auto* icon = root->AddComponent<QuestRewardDisplay>();
        icon->ownCanvas = canvas;
        icon->sortingModifier = modifier;
        icon->rewardAmountText = Parts::Label("Amount", root->transform(), {0, -70}, 36);
        root->SetActive(true);
        return root;
    });
}

} // namespace

void RegisterQuestRewardDisplayTemplates() {
    RegisterIcon(kRewardTokensTemplate, "Streak Tokens Reward", "streak_token");
    RegisterIcon(kRewardStreakPointsTemplate, "Streak Points Reward", "streak_point");
    RegisterIcon(kRewardVantorPointsTemplate, "Vantor Points Reward", "vantor_coin");
    RegisterIcon(kRewardKeepStreakTemplate, "Keep Streak Reward", "streak_keep");
}

} // namespace VantorSDK::Streak::Scripts::UI
