#pragma once
#include "SharedSDK/Scripts/Framework/ICommand.h"
#include "runtime/TypeName.h"

#include <functional>

namespace SharedSDK::Scripts::Framework {

// A command with a dispose action. With dispose-on-execute set, an execution disposes the command, so a
// later Execute fails and a later Dispose does nothing.
class DisposableCommand : public IDisposableCommand {
public:
    DisposableCommand(std::function<void()> onExecute, std::function<void()> onDispose, bool disposeOnExecute);
    DisposableCommand(std::function<void()> onDispose, bool disposeOnExecute);

    void Execute() override;
    void Dispose() override;
    bool IsDisposed() const { return _disposed; }

private:
    std::function<void()> _onExecute;
    std::function<void()> _onDispose;
    bool _disposeOnExecute;
    bool _disposed = false;
};

} // namespace SharedSDK::Scripts::Framework

RT_TYPE_NAME(SharedSDK::Scripts::Framework::DisposableCommand, "SharedSDK.Scripts.Framework.DisposableCommand")
