#pragma once
// The sign-in view's objects, as the editor laid them out: the three steps (providers, e-mail,
// password) driven by the animator's integer "Step", their fields, buttons, error lines and password
// rule labels, the busy overlay, the back button and the continue-as popup, each control bound to its
// AuthHandler operation. Templates belong to one engine: register once the engine exists.
#include "sdk/Scripts/Account/AuthHandler.h"

namespace engine {
class Transform;
}

namespace VantorSDK::Scripts::Account {

inline constexpr const char* kAuthViewTemplate = "Prefabs/Auth View";

// Registers kAuthViewTemplate with the running engine (again for every new engine).
void RegisterAuthViewTemplate();
// Makes the view's objects under parent; the AuthHandler they drive.
AuthHandler* BuildAuthView(engine::Transform* parent);

} // namespace VantorSDK::Scripts::Account
