#pragma once
// The developer window that points the app at a local backend emulator. It never shows in this build:
// at start-up it hides itself and lets start-up go on at once.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::UI {

class EmulatorConfigHandler : public engine::Component {
public:
    // Raised once the choice is made (at start-up in this build).
    rt::Event<> configFinished;
    engine::Ref<engine::TextLabel> environmentText;
    engine::Ref<engine::InputField> ipAddressField;
    engine::Ref<engine::TextLabel> ipAddressLockedText;
    engine::Ref<engine::GameObject> configPopup;

    static bool ShouldShowEmulatorConfigWindow() { return false; }

    // The window's buttons (unreachable while it is hidden).
    void OnEmulateButtonPressed();
    void OnDoNotEmulateButtonPressed();

    void Start() override;
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::EmulatorConfigHandler, "VantorSDK.Scripts.UI.EmulatorConfigHandler")
