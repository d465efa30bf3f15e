#pragma once
// The in-game quest progress animation. Its least form: the command that opens the streak window, kept
// from Initialize; the bar and its timing come with the animation.
#include "SharedSDK/Scripts/Framework/ICommand.h"
#include "engine/Component.h"
#include "runtime/TypeName.h"

#include <memory>

namespace VantorSDK::Streak::Scripts::UI {

class QuestProgressAnimation : public engine::Component {
public:
    void Initialize(std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> openStreakWindow) {
        _openStreakWindow = std::move(openStreakWindow);
    }
    void OpenStreakWindow() {
        if (_openStreakWindow) _openStreakWindow->Execute();
    }

private:
    std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> _openStreakWindow;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::QuestProgressAnimation, "VantorSDK.Streak.Scripts.UI.QuestProgressAnimation")
