#pragma once
#include "SharedSDK/Scripts/Framework/ICommand.h"
#include "runtime/TypeName.h"

#include <functional>

namespace SharedSDK::Scripts::Framework {

class Command : public ICommand {
public:
    // A null action raises ArgumentNullException "onExecute".
    explicit Command(std::function<void()> onExecute);
    // Runs the action; its failures reach the caller.
    void Execute() override;

private:
    std::function<void()> _onExecute;
};

} // namespace SharedSDK::Scripts::Framework

RT_TYPE_NAME(SharedSDK::Scripts::Framework::Command, "SharedSDK.Scripts.Framework.Command")
