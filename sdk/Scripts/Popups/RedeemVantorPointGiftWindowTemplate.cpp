/*
 * Builds the points-gift window in code and registers it under its template name. The builder
 * makes a root with an overlay canvas, adds the window component to that same root, then hangs two
 * labels under it and stores them in the fields through which the window holds its texts.
 */
#include "sdk/Scripts/Popups/RedeemVantorPointGiftWindowTemplate.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/Popups/RedeemVantorPointGiftWindow.h"

namespace VantorSDK::Scripts::Popups {

namespace {

// Over the streak window, under the alerts.
constexpr int kSortingOrder = 900;

// The position is the offset of the 800 by 140 box from its anchor: the labels at y 200 and -100
// lie 300 apart, so 160 stays free between them. Raycasts are off so a label takes no clicks.
engine::TextLabel* Label(const char* name, engine::Transform* parent, engine::Vector2 position, float fontSize) {
    auto* go = engine::GameObject::CreateUI(name, parent);
    go->rectTransform()->SetSizeDelta({800, 140});
    go->rectTransform()->SetAnchoredPosition(position);
    auto* label = go->AddComponent<engine::TextLabel>();
    label->SetFontSize(fontSize);
    label->raycastTarget = false;
    return label;
}

} // namespace

void RegisterRedeemVantorPointGiftWindowTemplate() {
    engine::Prefab::Register(kRedeemVantorPointGiftWindowTemplate, [](engine::Transform* parent) {
        auto* root = engine::GameObject::CreateUI("Redeem Vantor Point Gift Window", parent);
        auto* canvas = root->AddComponent<engine::Canvas>();
        canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
        canvas->SetSortingOrder(kSortingOrder);
        auto* window = root->AddComponent<RedeemVantorPointGiftWindow>();
        window->redeemedPointAmountText = Label("Redeemed Amount", root->transform(), {0, 200}, 96);
        window->pointsText = Label("Vantor Points", root->transform(), {0, -100}, 72);
        return root;
    });
}

} // namespace VantorSDK::Scripts::Popups
