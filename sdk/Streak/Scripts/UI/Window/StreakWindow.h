#pragma once
// The full-screen streak window. Its least form: the streak points claim button, claimable while the
// configuration's streak points can be collected (and again after every new configuration), and a
// close button that runs the loader's close command; the tier ladder, quests and jar come with the window.
#include "SharedSDK/Scripts/Framework/ICommand.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Button.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"

#include <memory>

namespace VantorSDK::Streak::Scripts::UI {

class StreakPointClaimButton;

class StreakWindow : public engine::Component {
public:
    engine::Ref<StreakPointClaimButton> streakPointClaimButton;
    engine::Ref<engine::Button> closeButton;

    void Setup(engine::Camera* camera, std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> closeCommand);
    void Close();
    void OnUserRewardConfigUpdated(std::shared_ptr<const VantorSDK::Scripts::Data::Model::UserRewardConfig> config);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> _closeCommand;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::StreakWindow, "VantorSDK.Streak.Scripts.UI.StreakWindow")
