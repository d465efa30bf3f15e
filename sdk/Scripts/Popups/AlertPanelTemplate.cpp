/*
 * Builds the alert panel's object tree in code and registers the builder under the alert prefab's
 * key. BuildAlert makes the root with its canvas and AlertPanel, then the body and window, and
 * hands the finished parts to the panel's public references, through which Show later fills them.
 * Sizes and offsets are in units of the 1080 × 1920 reference resolution, which the scaler fits to
 * the real screen.
 */
#include "sdk/Scripts/Popups/AlertPanelTemplate.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/input/GraphicRaycaster.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/Constants/Prefabs.h"
#include "sdk/Scripts/Popups/AlertPanel.h"

namespace VantorSDK::Scripts::Popups {

namespace {

// Above every screen of the game and the SDK.
constexpr int kSortingOrder = 1000;

// Both anchors are the same point, so the size delta is the actual size and the position is an
// offset from that point, with y pointing up.
engine::GameObject* Child(const char* name, engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 size,
                          engine::Vector2 position = {0, 0}) {
    auto* go = engine::GameObject::CreateUI(name, parent);
    auto* rect = go->rectTransform();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return go;
}

// Anchors in opposite corners with a zero size delta keep the rectangle equal to its parent at any
// size.
void Stretch(engine::GameObject* go) {
    auto* rect = go->rectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
}

engine::TextLabel* Label(const char* name, engine::Transform* parent, engine::Vector2 size, engine::Vector2 position,
                         float fontSize) {
    auto* label = Child(name, parent, {0.5f, 0.5f}, size, position)->AddComponent<engine::TextLabel>();
    label->SetFontSize(fontSize);
    label->SetColor({0.13f, 0.13f, 0.2f, 1});
    // Lets taps pass through the text, so that one on a button's label reaches the button's image.
    label->raycastTarget = false;
    return label;
}

engine::Button* MakeButton(const char* name, engine::Transform* parent, engine::Vector2 position,
                           engine::Color colour) {
    auto* go = Child(name, parent, {0.5f, 0.5f}, {340, 130}, position);
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(colour);
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    auto* text = Label("Text", go->transform(), {320, 110}, {0, 0}, 48);
    text->SetColor(engine::Color::white());
    return button;
}

engine::GameObject* BuildAlert(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Alert", parent);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(kSortingOrder);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    root->AddComponent<engine::GraphicRaycaster>();
    // The component sits on the root and not on the body, because Show and Dismiss switch the body
    // on and off.
    auto* panel = root->AddComponent<AlertPanel>();

    // The visible panel: a dimmed backdrop that takes every tap, and the window on it.
    auto* body = engine::GameObject::CreateUI("Panel", root->transform());
    Stretch(body);
    body->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
    body->SetActive(false);
    auto* window = Child("Window", body->transform(), {0.5f, 0.5f}, {900, 720});
    window->AddComponent<engine::Image>()->SetColor(engine::Color::white());

    panel->alertPanelObject = body;
    // The title spans y 205 to 315 and the message -125 to 205, so they meet without overlapping.
    panel->titleText = Label("Title", window->transform(), {820, 110}, {0, 260}, 64);
    panel->messageText = Label("Message", window->transform(), {820, 330}, {0, 40}, 44);
    // At 340 wide, the buttons cover x -370 to -30 and 30 to 370, leaving a gap of 60 inside the
    // 900 wide window.
    panel->positiveButton = MakeButton("PositiveButton", window->transform(), {-200, -250}, {0.16f, 0.62f, 0.34f, 1});
    panel->negativeButton = MakeButton("NegativeButton", window->transform(), {200, -250}, {0.55f, 0.55f, 0.6f, 1});
    return root;
}
} // namespace

void RegisterAlertPanelTemplate() { engine::Prefab::Register(::Constants::Prefabs::ALERT, BuildAlert); }

} // namespace VantorSDK::Scripts::Popups
