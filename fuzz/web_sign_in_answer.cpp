// The web sign-in page's answer (a query string from outside): it is decoded into parameters, read as a
// link answer, and its text form never shows a token.
#include "FuzzSupport.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Account/LumenyAppleAuth.h"

using VantorSDK::Scripts::Account::LumenyAppleAuth;
using VantorSDK::Scripts::Account::SignInWithVantorWebResult;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string query = fuzz::Text(data, size);
    const auto parameters = LumenyAppleAuth::ParseQuery(query);
    bool success = false;
    std::string code, message;
    const bool error = LumenyAppleAuth::ParseWebLinkError(parameters, success, code, message);
    fuzz::Require(error != success, "a link answer is an error or a success");
    for (const auto& [name, value] : LumenyAppleAuth::ParseQuery(SignInWithVantorWebResult::Redacted(query)))
        if (rt::ToLowerInvariant(name) == "token") fuzz::Require(value == "<redacted>", "every token is redacted");
    return 0;
}
