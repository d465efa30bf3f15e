#pragma once
// The platform's web authentication flow: it opens an address in a browser sheet and, when the page
// redirects to the app, hands back the callback's query string (or the player's cancel, or the
// platform's error). Main thread only; the answer comes on the main thread.
//
// This platform (Android) has none: WebAuthentication::Current() answers null unless a test installed
// one (ScriptedWebAuthentication).
#include <cstdint>
#include <functional>
#include <string>

namespace platform::signin {

// How a flow ended. The response can carry tokens: the record has no text form here.
struct WebAuthenticationOutcome {
    bool Successful = false;
    bool Cancelled = false;
    std::string Response; // the callback's query string
    std::string ErrorDomain;
    std::string ErrorDescription;
    std::int64_t ErrorCode = 0;
};

class IWebAuthenticationFlow {
public:
    virtual ~IWebAuthenticationFlow() = default;
    virtual void Start(std::string url, std::function<void(WebAuthenticationOutcome)> done) = 0;
};

} // namespace platform::signin
