/*
 * Turns a password into a range request and the reply into two flags that callers poll.
 * CheckPassword clears done and starts GetRequest as a coroutine, which assumes secure, lets a
 * matching line revoke that, and sets done last, so isSecure is meaningful only once done is true.
 */
#include "sdk/Scripts/Account/PasswordChecker.h"

#include "engine/Console.h"
#include "engine/WebRequest.h"
#include "platform/deployment/DeploymentSettings.h"
#include "runtime/Crypto.h"
#include "runtime/Text.h"

namespace VantorSDK::Scripts::Account {

void PasswordChecker::CheckPassword(const std::string& password) {
    done = false;
    // The digest is 40 upper-case digits, split 5 and 35; the comparison in GetRequest is
    // case-sensitive.
    const std::string digest = rt::ToHex(rt::Sha1(password), true);
    std::string base = platform::deployment::DeploymentSettings::Current()->PasswordRangeServiceUrl();
    while (!base.empty() && base.back() == '/') base.pop_back();
    StartCoroutine(GetRequest(engine::Ref<PasswordChecker>(this), base + "/range/" + digest.substr(0, 5), digest.substr(5)));
}

engine::Routine PasswordChecker::GetRequest(engine::Ref<PasswordChecker> self, std::string url, std::string suffix) {
    auto request = engine::WebRequest::Get(std::move(url));
    self->isSecure = true;
    co_yield request->SendWebRequest();
    if (request->result() == engine::WebRequest::Result::ConnectionError) {
        engine::Console::LogError("PasswordChecker: GetRequest() => Network Error.", self.Get());
    } else {
        const std::string answer = request->downloadHandler() ? request->downloadHandler()->text() : std::string();
        for (const std::string& line : rt::Split(answer, '\n')) {
            const auto colon = line.find(':');
            // A line without a colon is compared whole. For a match ending in ":42\r", Trim leaves
            // "42".
            if (line.substr(0, colon) != suffix) continue;
            self->isSecure = false;
            const std::string count = colon == std::string::npos ? std::string() : rt::Trim(line.substr(colon + 1));
            engine::Console::Log("This password was breached " + count + " times!", self.Get());
            break;
        }
    }
    self->done = true;
}

} // namespace VantorSDK::Scripts::Account
