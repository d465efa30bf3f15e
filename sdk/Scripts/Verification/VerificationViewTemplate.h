#pragma once
// The code screen's objects, as the editor laid them out: the title and body lines, the error label,
// six code boxes over the hidden field that takes the keystrokes, the back button, the busy indicator
// and the "verified" animation whose end the loading-animation relay reports. Templates belong to one
// engine: register once the engine exists.
#include "sdk/Scripts/Verification/VerificationHandler.h"

namespace engine {
class Transform;
}

namespace VantorSDK::Scripts::Verification {

inline constexpr const char* kVerificationViewTemplate = "Prefabs/Verification View";
// How long the "verified" animation plays before its end is reported.
inline constexpr float kVerifiedAnimationSeconds = 1.0f;

// Registers kVerificationViewTemplate with the running engine (again for every new engine).
void RegisterVerificationViewTemplate();
// Makes the screen's objects under parent; the VerificationHandler they drive.
VerificationHandler* BuildVerificationView(engine::Transform* parent);

} // namespace VantorSDK::Scripts::Verification
