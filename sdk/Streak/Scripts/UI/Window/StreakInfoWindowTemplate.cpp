/*
 * Registers a factory that builds the info window under a given parent and wires its fields and
 * close button before switching it on. The texts, rows and consumption stay unfilled until
 * StreakInfoWindow::Setup is called on the result.
 */
#include "sdk/Streak/Scripts/UI/Window/StreakInfoWindowTemplate.h"

#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/UI/ConsumptionPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/StreakTierTemplates.h"
#include "sdk/Streak/Scripts/UI/StreakViewParts.h"
#include "sdk/Streak/Scripts/UI/Window/StreakInfoWindow.h"

namespace VantorSDK::Streak::Scripts::UI {

void RegisterStreakInfoWindowTemplate() {
    engine::Prefab::Register(kStreakInfoWindowTemplate, [](engine::Transform* parent) {
        auto* root = Parts::Object("Streak Info Window", parent, {1080, 1920});
        root->SetActive(false); // fields in place before it wakes
        // Higher than the streak window's 800, so this window sorts above it.
        root->AddComponent<engine::Canvas>()->SetSortingOrder(850);
        root->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
        auto* window = root->AddComponent<StreakInfoWindow>();
        // Looked up when the factory runs, not at registration, so registering does not need the
        // theme yet.
        auto* theme = Data::StreakTheme::Retrieve();
        window->theme = theme;
        window->missedDayText = Parts::Label("Missed Day", root->transform(), {0, 700}, 40);
        window->collectIntervalHeaderText = Parts::Label("Collect Interval", root->transform(), {0, 600}, 44);
        window->consumptionPanelDisplay = Parts::ConsumptionPanel(root->transform(), {0, 480}, theme);
        // Centred at -150 and 1100 high, the list reaches from 400 down to -700. The consumption
        // panel's lower edge is at 480 - 50 = 430, which leaves a gap of 30.
        auto* list = Parts::Object("Tier List", root->transform(), {900, 1100}, {0, -150});
        window->tierListContainer = list->rectTransform();
        // The tag marks this row as one to clear before the real rows are added; an untagged child
        // would not be recognised as a placeholder.
        Parts::Object("Placeholder Row", list->transform(), {900, 220})->SetTag("Placeholder");
        window->tierInfoDisplayTemplate = engine::Prefab(kTierInfoRowTemplate);
        auto* close = Parts::Object("Close", root->transform(), {120, 120}, {440, 860});
        close->AddComponent<engine::Image>();
        close->AddComponent<engine::Button>()->onClick += rt::Delegate<>::Member<&StreakInfoWindow::DestroySelf>(window);
        root->SetActive(true);
        return root;
    });
}

} // namespace VantorSDK::Streak::Scripts::UI
