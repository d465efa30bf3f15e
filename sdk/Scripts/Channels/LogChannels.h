#pragma once
// Console log channels: raising one writes its text to the console (a plain line, an error or a
// warning) and notifies no listener. Editor-wired events raise them.
#include "SharedSDK/Scripts/Framework/T1EventChannel.h"
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::Channels {

class StringEventChannel : public SharedSDK::Scripts::Framework::T1EventChannel<std::string> {};

class LogChannelDebug : public StringEventChannel {
public:
    void Raise(std::string arg) override;
    void Log(const std::string& text) { Raise(text); }
};

class LogChannelError : public StringEventChannel {
public:
    void Raise(std::string arg) override;
    void Log(const std::string& text) { Raise(text); }
};

class LogChannelWarning : public StringEventChannel {
public:
    void Raise(std::string arg) override;
    void Log(const std::string& text) { Raise(text); }
};

} // namespace VantorSDK::Scripts::Channels

RT_TYPE_NAME(VantorSDK::Scripts::Channels::LogChannelDebug, "VantorSDK.Scripts.Channels.LogChannelDebug")
RT_TYPE_NAME(VantorSDK::Scripts::Channels::LogChannelError, "VantorSDK.Scripts.Channels.LogChannelError")
RT_TYPE_NAME(VantorSDK::Scripts::Channels::LogChannelWarning, "VantorSDK.Scripts.Channels.LogChannelWarning")
