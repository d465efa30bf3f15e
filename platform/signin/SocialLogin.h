#pragma once
// The way to the social-network login SDK: the installed one (the development account's unless a test
// installed another). Main thread only, like the SDK.
#include "platform/signin/ISocialLoginSdk.h"

#include <memory>

namespace platform::signin {

class DevelopmentSocialLogin;

class SocialLogin {
public:
    SocialLogin() = delete;
    static std::shared_ptr<ISocialLoginSdk> Current();
    // Null: the platform's own again.
    static void Install(std::shared_ptr<ISocialLoginSdk> sdk);
    static void ResetForTesting();
    // The platform's own, installed or not (the program sets its app id and account).
    static std::shared_ptr<DevelopmentSocialLogin> Platform();
};

} // namespace platform::signin
