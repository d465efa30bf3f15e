#pragma once

namespace SharedSDK::Scripts::Framework {

// An action object handed from one part of the interface to another, to be run later.
class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
};

// A command that also owns something to release.
class IDisposableCommand : public ICommand {
public:
    virtual void Dispose() = 0;
};

} // namespace SharedSDK::Scripts::Framework
