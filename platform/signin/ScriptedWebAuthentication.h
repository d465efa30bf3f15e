#pragma once
// A web authentication flow for the tests: it records every address it is asked to open and answers
// only when the test delivers an outcome (to the oldest open flow). Main thread only.
#include "platform/signin/IWebAuthenticationFlow.h"

#include <deque>
#include <vector>

namespace platform::signin {

class ScriptedWebAuthentication : public IWebAuthenticationFlow {
public:
    void Start(std::string url, std::function<void(WebAuthenticationOutcome)> done) override;

    // --- test controls ---
    const std::vector<std::string>& OpenedUrls() const { return _opened; }
    size_t OpenCount() const { return _open.size(); }
    // Ends the oldest open flow with this outcome; false when none is open.
    bool Deliver(const WebAuthenticationOutcome& outcome);

private:
    std::vector<std::string> _opened;
    std::deque<std::function<void(WebAuthenticationOutcome)>> _open;
};

} // namespace platform::signin
