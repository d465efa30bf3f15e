#pragma once
// The token jar of the streak window, into which claimed rewards fly as copies of their icons. Its least
// form: the place the copies are made under; the flights come with the jar itself.
#include "engine/Component.h"
#include "runtime/TypeName.h"
#include "sdk/Streak/Scripts/Data/StreakTypes.h"

namespace VantorSDK::Streak::Scripts::UI {

class StreakRewardReceptacle : public engine::Component {
public:
    using OnRewardCollected = Data::OnRewardCollected;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::StreakRewardReceptacle, "VantorSDK.Streak.Scripts.UI.StreakRewardReceptacle")
