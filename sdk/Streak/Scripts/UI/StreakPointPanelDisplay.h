#pragma once
// The dashboard's streak-point panel. Its least form: the current tier's title, the streak points waiting
// and whether they can be collected, and a press that runs the command it was set up with (the streak
// window's opening).
#include "SharedSDK/Scripts/Framework/ICommand.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"

#include <memory>

namespace VantorSDK::Streak::Scripts::Data {
class StreakTheme;
}

namespace VantorSDK::Streak::Scripts::UI {

class StreakPointPanelDisplay : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::TextLabel> pointsText;
    engine::Ref<engine::TextLabel> tierText;
    engine::Ref<Data::StreakTheme> theme;

    void Setup(std::shared_ptr<const VantorSDK::Scripts::Data::Model::UserRewardConfig> urc,
               std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> onPressed);
    void SetInteractable(bool interactable);
    void ShowInstantly() { _shown = true; }
    bool IsShown() const { return _shown; }
    // The points can be collected now.
    bool CanCollect() const { return _canCollect; }
    void OnPressed();
    // A new configuration's points and tier, the press kept.
    void OnUserRewardConfigUpdated(std::shared_ptr<const VantorSDK::Scripts::Data::Model::UserRewardConfig> urc);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> _onPressed;
    bool _shown = false;
    bool _canCollect = false;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::StreakPointPanelDisplay, "VantorSDK.Streak.Scripts.UI.StreakPointPanelDisplay")
