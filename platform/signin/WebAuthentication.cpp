#include "platform/signin/WebAuthentication.h"

#include "platform/InstalledService.h"
#include "platform/signin/ScriptedWebAuthentication.h"

namespace platform::signin {

namespace {
// The platform's own stands for "none": Current() never hands it out.
class NoWebAuthentication : public IWebAuthenticationFlow {
public:
    void Start(std::string, std::function<void(WebAuthenticationOutcome)>) override {}
};
using Installed = platform::InstalledService<IWebAuthenticationFlow, NoWebAuthentication, platform::ServiceThreads::MainThread>;
} // namespace

std::shared_ptr<IWebAuthenticationFlow> WebAuthentication::Current() {
    auto current = Installed::Current();
    return current == Installed::Platform() ? nullptr : current;
}
void WebAuthentication::Install(std::shared_ptr<IWebAuthenticationFlow> flow) { Installed::Install(std::move(flow)); }
void WebAuthentication::ResetForTesting() { Installed::ResetForTesting(); }

void ScriptedWebAuthentication::Start(std::string url, std::function<void(WebAuthenticationOutcome)> done) {
    _opened.push_back(std::move(url));
    _open.push_back(std::move(done));
}

bool ScriptedWebAuthentication::Deliver(const WebAuthenticationOutcome& outcome) {
    if (_open.empty()) return false;
    auto done = std::move(_open.front());
    _open.pop_front();
    if (done) done(outcome);
    return true;
}

} // namespace platform::signin
