#pragma once
// Hides the developer panel and the advert-mediation debugger entry, which this build does not offer.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Account {

class DevSettingsHandler : public engine::Component {
public:
    engine::Ref<engine::GameObject> devSettingsContainer;
    engine::Ref<engine::GameObject> mediationDebuggerContainer;

    static bool IsMediationDebuggerAvailable() { return false; }
    void OpenMediationDebugger() {}

    void OnEnable() override;
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::DevSettingsHandler, "VantorSDK.Scripts.Account.DevSettingsHandler")
