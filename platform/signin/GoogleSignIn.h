#pragma once
// The way to the Google sign-in plugin: the installed one (the development account's unless a test
// installed another). Main thread only, like the plugin.
#include "platform/signin/IGoogleSignIn.h"

#include <memory>

namespace platform::signin {

class DevelopmentGoogleSignIn;

class GoogleSignIn {
public:
    GoogleSignIn() = delete;
    static std::shared_ptr<IGoogleSignIn> Current();
    // Null: the platform's own again.
    static void Install(std::shared_ptr<IGoogleSignIn> plugin);
    static void ResetForTesting();
    // The platform's own, installed or not (the program sets its account).
    static std::shared_ptr<DevelopmentGoogleSignIn> Platform();
};

} // namespace platform::signin
