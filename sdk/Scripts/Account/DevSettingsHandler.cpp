/*
 * Deactivates both containers whenever the component is enabled, skipping a reference that is not
 * set.
 */
#include "sdk/Scripts/Account/DevSettingsHandler.h"

namespace VantorSDK::Scripts::Account {

void DevSettingsHandler::OnEnable() {
    if (devSettingsContainer) devSettingsContainer->SetActive(false);
    if (mediationDebuggerContainer) mediationDebuggerContainer->SetActive(false);
}

} // namespace VantorSDK::Scripts::Account
