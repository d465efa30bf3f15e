#include "sdk/Scripts/Account/ChangeEmail.h"

#include "engine/GameObject.h"

namespace VantorSDK::Scripts::Account {

void ChangeEmail::ToggleCancellable(bool cancellable) {
    if (backButton) backButton->SetActive(cancellable);
}

} // namespace VantorSDK::Scripts::Account
