#pragma once
// The pieces both reward-window templates build from: a sized and placed rectangle, a label on one, and
// the screen-space canvas both windows draw on, over the streak screens and under the alerts.
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"

namespace VantorSDK::Scripts::Popups::templateparts {

inline constexpr int kRewardWindowSortingOrder = 900;

inline engine::GameObject* Rect(const char* name, engine::Transform* parent, engine::Vector2 position, engine::Vector2 size) {
    auto* go = engine::GameObject::CreateUI(name, parent);
    go->rectTransform()->SetSizeDelta(size);
    go->rectTransform()->SetAnchoredPosition(position);
    return go;
}

inline engine::TextLabel* Label(const char* name, engine::Transform* parent, engine::Vector2 position, float fontSize,
                                const char* text = "") {
    auto* label = Rect(name, parent, position, {800, 140})->AddComponent<engine::TextLabel>();
    label->SetFontSize(fontSize);
    label->SetText(text);
    label->raycastTarget = false;
    return label;
}

inline engine::Canvas* WindowCanvas(engine::GameObject* root) {
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(kRewardWindowSortingOrder);
    return canvas;
}

} // namespace VantorSDK::Scripts::Popups::templateparts
