#pragma once
// One provider attempt's hold on CredentialHandler's outcome events, for the Google and Facebook
// adapters. Every subscription is scoped to the attempt: a sign-in, a link or a re-authentication ends
// it, so does an error (which then signs the provider out once), and so does the next attempt's Begin.
// Without that, each earlier attempt's handlers would stay and a later error would sign out once per
// stacked copy. Main thread only.
#include "runtime/Event.h"

#include <functional>

namespace VantorSDK::Scripts::Account {

class AuthAttempt {
public:
    // Listens for this attempt's outcome; onError runs once when it ends in an error.
    void Begin(std::function<void()> onError);
    // Stops listening (the outcome came, or the adapter goes).
    void End();
    bool Listening() const { return _listening; }

private:
    void Failed();

    std::function<void()> _onError;
    bool _listening = false;
    rt::Subscription _error0, _error1, _complete, _linked, _reauthenticated;
};

} // namespace VantorSDK::Scripts::Account
