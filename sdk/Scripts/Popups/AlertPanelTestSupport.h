#pragma once
// Test support: a bare template of the alert panel under "Prefabs/Alert" (the program registers its
// own): the panel object with the title and message labels, and two buttons each with its label.
// Templates belong to one engine: register after fx.Create() or fx.Boot(), and again after a restart.
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/Constants/Prefabs.h"
#include "sdk/Scripts/Popups/AlertPanel.h"

namespace VantorSDK::Scripts::Popups::testing {

inline void RegisterAlertTemplate() {
    engine::Prefab::Register(::Constants::Prefabs::ALERT, [](engine::Transform* parent) {
        auto* root = engine::GameObject::Create("Alert", parent);
        auto* panel = root->AddComponent<AlertPanel>();
        auto* body = engine::GameObject::Create("Panel", root->transform());
        body->SetActive(false);
        panel->alertPanelObject = body;
        panel->titleText = engine::GameObject::Create("Title", body->transform())->AddComponent<engine::TextLabel>();
        panel->messageText =
            engine::GameObject::Create("Message", body->transform())->AddComponent<engine::TextLabel>();
        for (auto* slot : {&panel->positiveButton, &panel->negativeButton}) {
            auto* button = engine::GameObject::Create("Button", body->transform());
            *slot = button->AddComponent<engine::Button>();
            engine::GameObject::Create("Text", button->transform())->AddComponent<engine::TextLabel>();
        }
        return root;
    });
}

} // namespace VantorSDK::Scripts::Popups::testing
