/*
 * Pairs an optional execute action with a required dispose action and a flag that records
 * disposal. Execute refuses once the flag is set and, if so configured, ends by calling Dispose,
 * which sets it.
 */
#include "SharedSDK/Scripts/Framework/DisposableCommand.h"

#include "runtime/Exceptions.h"

namespace SharedSDK::Scripts::Framework {

DisposableCommand::DisposableCommand(std::function<void()> onExecute, std::function<void()> onDispose,
                                     bool disposeOnExecute)
    : _onExecute(std::move(onExecute)), _onDispose(std::move(onDispose)), _disposeOnExecute(disposeOnExecute) {
    if (!_onExecute) throw rt::ArgumentNullException("onExecute");
    if (!_onDispose) throw rt::ArgumentNullException("onDispose");
}

// Leaves the execute action empty, which Execute takes as nothing to run.
DisposableCommand::DisposableCommand(std::function<void()> onDispose, bool disposeOnExecute)
    : _onDispose(std::move(onDispose)), _disposeOnExecute(disposeOnExecute) {
    if (!_onDispose) throw rt::ArgumentNullException("onDispose");
}

void DisposableCommand::Execute() {
    if (_disposed) throw rt::InvalidOperationException("command was already disposed");
    // Holds a failure of the execute action until disposal is over. If the dispose action throws
    // too, its failure leaves first and is the one the caller sees.
    std::exception_ptr failure;
    try {
        if (_onExecute) _onExecute();
    } catch (...) {
        failure = std::current_exception();
    }
    // The dispose action runs also when the execute action failed; that failure is passed on after it.
    if (_disposeOnExecute) Dispose();
    if (failure) std::rethrow_exception(failure);
}

void DisposableCommand::Dispose() {
    if (_disposed) return;
    _onDispose();
    // Set only after the action has returned: a throw leaves the command live, so Dispose can be
    // called again to retry.
    _disposed = true;
}

} // namespace SharedSDK::Scripts::Framework
