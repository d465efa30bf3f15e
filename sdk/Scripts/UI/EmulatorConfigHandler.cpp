/*
 * Both buttons store the emulation choice through EnvironmentHelper, raise configFinished and then
 * destroy their own object; Start raises the same event but leaves the stored choice as it was.
 */
#include "sdk/Scripts/UI/EmulatorConfigHandler.h"

#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"
#include "engine/Console.h"
#include "runtime/Text.h"

namespace VantorSDK::Scripts::UI {

using SharedSDK::Scripts::Build::EnvironmentHelper;

void EmulatorConfigHandler::Start() {
    if (configPopup) configPopup->SetActive(false);
    configFinished.Raise();
}

void EmulatorConfigHandler::OnEmulateButtonPressed() {
    EnvironmentHelper::SetIsEmulationDesired(true);
    const std::string address = ipAddressField ? ipAddressField->text() : std::string();
    // Addresses that differ only in letter case count as equal and are not stored again. Without
    // an input field the address is empty.
    if (rt::ToLowerInvariant(address) != rt::ToLowerInvariant(EnvironmentHelper::EmulatorIPAddress()))
        EnvironmentHelper::SetEmulatorIPAddress(address);
    engine::Console::Log("Function emulation desired on " + address);
    configFinished.Raise();
    engine::Object::Destroy(gameObject());
}

void EmulatorConfigHandler::OnDoNotEmulateButtonPressed() {
    EnvironmentHelper::SetIsEmulationDesired(false);
    configFinished.Raise();
    engine::Object::Destroy(gameObject());
}

} // namespace VantorSDK::Scripts::UI
