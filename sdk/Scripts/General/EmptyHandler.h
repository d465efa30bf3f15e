#pragma once
// The SDK's static events start every run with one handler that does nothing, so a raise never meets
// an empty list:
//
//   static inline engine::RunStatic<rt::Event<>> OnDone{engine::kPrepared, &General::WithEmptyHandler};
#include "runtime/Event.h"

namespace VantorSDK::Scripts::General {

template <class... Args> void WithEmptyHandler(rt::Event<Args...>& event) {
    event += rt::Delegate<Args...>([](Args...) {}, "EmptyHandler");
}

} // namespace VantorSDK::Scripts::General
