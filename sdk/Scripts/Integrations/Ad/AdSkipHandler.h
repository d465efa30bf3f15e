#pragma once
// Makes a screen usable again after the player left an advert unfinished: when the play entry reports
// the dismissal, the listed buttons become interactable again and, when so set, the game scene is
// loaded again. A scene component; which scenes carry one, with which buttons, is set where the scene
// is built.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace VantorSDK::Scripts::Integrations::Ad {

class AdSkipHandler : public engine::Component {
public:
    // Editor fields.
    bool _reloadGameScene = false;
    std::vector<engine::Ref<engine::Button>> _buttonsToEnable;

    static void WriteLog(const std::string& msg);
    void OnAdDismissed();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace VantorSDK::Scripts::Integrations::Ad

RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::AdSkipHandler, "VantorSDK.Scripts.Integrations.Ad.AdSkipHandler")
