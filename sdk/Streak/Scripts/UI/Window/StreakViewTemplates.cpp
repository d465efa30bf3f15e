#include "sdk/Streak/Scripts/UI/Window/StreakViewTemplates.h"

#include "engine/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestProgressAnimationTemplate.h"
#include "sdk/Streak/Scripts/UI/StreakPointAnimation.h"
#include "sdk/Streak/Scripts/UI/StreakPointClaimButton.h"
#include "sdk/Streak/Scripts/UI/StreakPointClaimButtonTemplate.h"
#include "sdk/Streak/Scripts/UI/StreakPointPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/StreakViewParts.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

namespace VantorSDK::Streak::Scripts::UI {

void RegisterStreakViewTemplates() {
    engine::Prefab::Register(kStreakWindowTemplate, [](engine::Transform* parent) {
        auto* root = Parts::Object("Streak Window", parent, {1080, 1920});
        root->SetActive(false); // fields in place before it wakes
        root->AddComponent<engine::Canvas>()->SetSortingOrder(800);
        root->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.2f, 0.95f});
        auto* window = root->AddComponent<StreakWindow>();
        engine::GameObject* claim = engine::Object::Instantiate(engine::Prefab(kStreakPointClaimButtonTemplate), root->transform());
        window->streakPointClaimButton = claim->GetComponent<StreakPointClaimButton>();
        auto* close = Parts::Object("Close", root->transform(), {120, 120}, {440, 860});
        close->AddComponent<engine::Image>();
        auto* closeButton = close->AddComponent<engine::Button>();
        closeButton->onClick += rt::Delegate<>::Member<&StreakWindow::Close>(window);
        window->closeButton = closeButton;
        root->SetActive(true);
        return root;
    });
    engine::Prefab::Register(kStreakPointPanelTemplate, [](engine::Transform* parent) {
        auto* root = Parts::Object("Streak Point Panel", parent, {300, 160});
        root->SetActive(false);
        root->AddComponent<engine::Image>();
        auto* panel = root->AddComponent<StreakPointPanelDisplay>();
        auto* button = root->AddComponent<engine::Button>();
        button->onClick += rt::Delegate<>::Member<&StreakPointPanelDisplay::OnPressed>(panel);
        panel->button = button;
        panel->theme = Data::StreakTheme::Retrieve();
        panel->tierText = Parts::Label("Tier", root->transform(), {0, 40}, 32);
        panel->pointsText = Parts::Label("Streak Points", root->transform(), {0, -20}, 44);
        root->SetActive(true);
        return root;
    });
    engine::Prefab::Register(kStreakPointAnimationTemplate, [](engine::Transform* parent) {
        auto* root = Parts::Object("Streak Point Animation", parent, {400, 400});
        root->AddComponent<StreakPointAnimation>();
        return root;
    });
    RegisterQuestProgressAnimationTemplate();
}

} // namespace VantorSDK::Streak::Scripts::UI
