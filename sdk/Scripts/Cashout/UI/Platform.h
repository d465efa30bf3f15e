#pragma once
// The label of one payout platform's row in the cash-out view's platform list.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::Cashout::UI {

class Platform : public engine::Component {
public:
    engine::Ref<engine::TextLabel> platformName;

    void SetPlatformName(const std::string& name) {
        if (platformName) platformName->SetText(name);
    }
};

} // namespace VantorSDK::Scripts::Cashout::UI

RT_TYPE_NAME(VantorSDK::Scripts::Cashout::UI::Platform, "VantorSDK.Scripts.Cashout.UI.Platform")
