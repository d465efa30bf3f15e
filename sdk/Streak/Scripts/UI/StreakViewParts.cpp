/*
 * Builds small interface objects in code and hands back the component a caller wires up further.
 * Every piece goes through Object, which sets the size and the anchored position before any
 * component is added, and the two panel builders put their text in with Label. The bar and panel
 * builders fill in their component's references only after adding it. None of them switches its
 * object off meanwhile, so a caller that needs the fields in place before the components wake has
 * to build under an inactive root, as the window templates do.
 */
#include "sdk/Streak/Scripts/UI/StreakViewParts.h"

#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "sdk/Scripts/UI/DeltaProgressBar.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/Loader/RewardLoader.h"
#include "sdk/Streak/Scripts/UI/BonusPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/ConsumptionPanelDisplay.h"

namespace VantorSDK::Streak::Scripts::UI::Parts {

engine::GameObject* Object(const char* name, engine::Transform* parent, engine::Vector2 size, engine::Vector2 position) {
    auto* go = engine::GameObject::CreateUI(name, parent);
    go->rectTransform()->SetSizeDelta(size);
    go->rectTransform()->SetAnchoredPosition(position);
    return go;
}

engine::TextLabel* Label(const char* name, engine::Transform* parent, engine::Vector2 position, float fontSize) {
    // The box follows the font size, so a caller gives only a position: size 40 makes a box of 320
    // by 56.
    auto* label = Object(name, parent, {fontSize * 8, fontSize * 1.4f}, position)->AddComponent<engine::TextLabel>();
    label->SetFontSize(fontSize);
    // Keeps the text from taking the press meant for a button it lies on.
    label->raycastTarget = false;
    return label;
}

VantorSDK::Scripts::UI::DeltaProgressBar* DeltaBar(engine::Transform* parent, engine::Vector2 size, engine::Vector2 position) {
    using VantorSDK::Scripts::UI::DeltaProgressBar;
    auto* object = Object("Progress Bar", parent, size, position);
    object->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.5f});
    auto* bar = object->AddComponent<DeltaProgressBar>();
    bar->useUnscaledTime = true;
    // Both fills start at the bar's full size and share its centre, one for the new progress and
    // one for the old. The children's order is updated, previous, divider.
    bar->updatedProgressFill = Object("Updated", object->transform(), size)->AddComponent<engine::Image>();
    bar->previousProgressFill = Object("Previous", object->transform(), size)->AddComponent<engine::Image>();
    bar->divider = Object("Divider", object->transform(), {4, size.y})->AddComponent<engine::Image>();
    bar->deltaFillAnimation = std::make_shared<DeltaProgressBar::LegacyDeltaAnimation>();
    bar->completedAnimation = std::make_shared<DeltaProgressBar::LegacyCompleteAnimation>();
    return bar;
}

BonusPanelDisplay* BonusPanel(engine::Transform* parent, engine::Vector2 position, Data::StreakTheme* theme) {
    auto* border = Object("Bonus Panel", parent, {560, 100}, position);
    auto* borderImage = border->AddComponent<engine::Image>();
    // 20 units smaller than the panel each way, which leaves a rim of 10 units of the border image
    // on each side.
    auto* fill = Object("Fill", border->transform(), {540, 80});
    auto* panel = border->AddComponent<BonusPanelDisplay>();
    panel->borderImage = borderImage;
    panel->fillImage = fill->AddComponent<engine::Image>();
    panel->bonusText = Label("Bonus", border->transform(), {0, 0}, 40);
    panel->theme = theme;
    return panel;
}

ConsumptionPanelDisplay* ConsumptionPanel(engine::Transform* parent, engine::Vector2 position, Data::StreakTheme* theme) {
    auto* root = Object("Daily Consumption Panel", parent, {300, 100}, position);
    auto* panel = root->AddComponent<ConsumptionPanelDisplay>();
    panel->consumptionText = Label("Consumption", root->transform(), {60, 0}, 40);
    auto* icon = Object("Token Icon", root->transform(), {80, 80}, {-80, 0});
    auto* loader = icon->AddComponent<Loader::RewardLoader>();
    // The icon object is both the loader's host and its container, so the reward belongs to this
    // 80 by 80 box.
    loader->questRewardContainer = icon->transform();
    loader->theme = theme;
    panel->rewardLoader = loader;
    panel->theme = theme;
    return panel;
}

} // namespace VantorSDK::Streak::Scripts::UI::Parts
