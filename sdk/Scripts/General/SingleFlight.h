#pragma once
// The one call of a kind that is in flight: whoever asks while it runs waits for that call instead of
// making another. A service keeps one per kind of call (the reward configuration, a finished level, ...)
// and decides itself when to fold a request into the running call and when to start a new one.
// Main thread only, like the services that keep it.
//
//   if (!force) if (auto running = _fetch.Join()) { auto reply = co_await running; ... co_return; }
//   auto call = _fetch.Start(CallFunction(...));
#include "runtime/Task.h"

namespace VantorSDK::Scripts::General {

template <class T>
class SingleFlight {
public:
    // The last call started has not completed yet.
    bool IsInFlight() const { return _call && !_call.IsCompleted(); }
    // The call in flight, to wait for instead of making another; a null task when none runs.
    rt::Task<T> Join() const { return IsInFlight() ? _call : rt::Task<T>(); }
    // Records a call that has just been started as the one in flight, and hands it back. A call that was
    // still running runs on, but later askers join the new one.
    rt::Task<T> Start(rt::Task<T> call) {
        _call = call;
        return call;
    }

private:
    rt::Task<T> _call;
};

} // namespace VantorSDK::Scripts::General
