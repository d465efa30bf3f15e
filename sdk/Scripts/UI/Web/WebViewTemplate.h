#pragma once
// The web view's objects, as the editor laid them out: the adapter's object filling its parent, the
// background image, the container the native view covers, and the loading screen over it. The message
// center and the referral panel build theirs with it.
#include "sdk/Scripts/UI/Web/WebViewAdapter.h"

namespace engine {
class GameObject;
}

namespace VantorSDK::Scripts::UI::Web {

// Makes the objects under parent (an active object, so the adapter wakes with its fields set); the
// adapter they configure.
WebViewAdapter* BuildWebView(engine::GameObject* parent, const std::string& name = "Web View");

} // namespace VantorSDK::Scripts::UI::Web
