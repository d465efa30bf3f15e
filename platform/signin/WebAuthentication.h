#pragma once
// The way to the platform's web authentication flow; null where the platform has none (this one).
#include "platform/signin/IWebAuthenticationFlow.h"

#include <memory>

namespace platform::signin {

class WebAuthentication {
public:
    WebAuthentication() = delete;
    // Null unless a flow was installed.
    static std::shared_ptr<IWebAuthenticationFlow> Current();
    // Null: none again.
    static void Install(std::shared_ptr<IWebAuthenticationFlow> flow);
    static void ResetForTesting();
};

} // namespace platform::signin
