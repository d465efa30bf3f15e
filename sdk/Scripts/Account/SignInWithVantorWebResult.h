#pragma once
// The record the platform side hands back when the web sign-in page's flow ends: whether it ended with
// an answer, whether the player closed the page, the answer as a URL query string and the platform's
// error. Its text form never shows a "token" value.
#include "platform/signin/IWebAuthenticationFlow.h"
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::Account {

struct SignInWithVantorWebResult : platform::signin::WebAuthenticationOutcome {
    SignInWithVantorWebResult() = default;
    explicit SignInWithVantorWebResult(platform::signin::WebAuthenticationOutcome outcome)
        : platform::signin::WebAuthenticationOutcome(std::move(outcome)) {}

    std::string ToString() const;
    // The query string with the value of every "token" parameter replaced by "<redacted>".
    static std::string Redacted(const std::string& query);
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::SignInWithVantorWebResult, "VantorSDK.Scripts.Account.SignInWithVantorWebResult")
