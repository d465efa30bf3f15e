/*
 * Builds the adapter's small object tree in code and wires its fields. The root is created
 * inactive and switched on last, so the adapter's start-up methods find the fields already set.
 */
#include "sdk/Scripts/UI/Web/WebViewTemplate.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "sdk/Scripts/General/LayoutObjects.h"

namespace VantorSDK::Scripts::UI::Web {

namespace {
// With the anchors in opposite corners of the parent, a size delta of zero means exactly the
// parent's size, also after a resize. The object must have a RectTransform.
engine::RectTransform* Stretch(engine::GameObject* object) {
    auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}
} // namespace

WebViewAdapter* BuildWebView(engine::GameObject* parent, const std::string& name) {
    // The adapter's fields are set before it wakes, as a template's are.
    auto* root = General::Layout::Object(name, parent, false);
    Stretch(root);
    // Siblings draw in the order they are made, so the loading screen, made last, covers the
    // background.
    auto* background = General::Layout::Object("Background", root);
    Stretch(background);
    auto* container = General::Layout::Object("Container", root);
    auto* loading = General::Layout::Object("Loading Screen", root);
    Stretch(loading);

    auto* adapter = root->AddComponent<WebViewAdapter>();
    adapter->backgroundImage = engine::Ref<engine::Image>(background->AddComponent<engine::Image>());
    adapter->loadingScreen = engine::Ref<engine::Image>(loading->AddComponent<engine::Image>());
    adapter->webViewContainer = engine::Ref<engine::RectTransform>(Stretch(container));
    // Wakes the adapter; fields set after this would come too late for OnEnable.
    root->SetActive(true);
    return adapter;
}

} // namespace VantorSDK::Scripts::UI::Web
