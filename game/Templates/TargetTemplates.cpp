/*
 * Registers the builders of the target widget, a UI object, and of the star flight, a sprite in
 * the scene that a timeline moves. Each creates its children and components, links them through
 * the main component's fields and returns the root.
 */
#include "game/Templates/TargetTemplates.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/TimelinePlayer.h"
#include "engine/rendering/SortingLayer.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Scripts/GameGUI/StarAnimation.h"
#include "game/Scripts/GameGUI/TargetObject.h"

namespace Tessary::Templates {

void TargetTemplates::Register() {
    using engine::GameObject;
    using engine::Transform;
    using Tessary::Scripts::GameGUI::StarAnimation;
    using Tessary::Scripts::GameGUI::TargetObject;

    engine::Prefab::Register(kTargetWidget, [](Transform* parent) {
        auto* root = GameObject::CreateUI("TargetObject", parent);
        // The size is set on the root alone; the three children keep the size CreateUI gives them.
        root->rectTransform()->SetSizeDelta({90, 90});
        auto* widget = root->AddComponent<TargetObject>();
        widget->image = GameObject::CreateUI("Image", root->transform())->AddComponent<engine::Image>();
        widget->countUI = GameObject::CreateUI("Count", root->transform())->AddComponent<engine::TextLabel>();
        auto* check = GameObject::CreateUI("Check", root->transform());
        check->AddComponent<engine::Image>()->SetSprite(engine::SpriteCatalog::Get("target_check"));
        // The tick starts hidden, so a new widget reads as a target not yet reached.
        check->SetActive(false);
        widget->check = check;
        return root;
    });
    engine::Prefab::Register(kStarFlight, [](Transform* parent) {
        auto* root = GameObject::Create("StarAnimation", parent);
        auto* renderer = root->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(engine::SpriteCatalog::Get("star_flight"));
        // The layer is defined before the renderer refers to it by name.
        engine::SortingLayer::Define(TargetObject::kFlightLayer);
        renderer->SetSortingLayerName(TargetObject::kFlightLayer);
        auto* timeline = root->AddComponent<engine::TimelinePlayer>();
        // The flight does not start when the star is created; whoever launches it has to play the
        // timeline.
        timeline->playOnAwake = false;
        // StarAnimation puts its own clip on the timeline, starting at 0 and lasting
        // kStarFlightSeconds, so from 0 to 1.0 s.
        root->AddComponent<StarAnimation>()->AddClipTo(*timeline, 0, kStarFlightSeconds);
        return root;
    });
}

} // namespace Tessary::Templates
