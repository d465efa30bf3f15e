#pragma once
#include "platform/signin/DevelopmentAccount.h"
#include "platform/signin/IGoogleSignIn.h"

#include <exception>
#include <mutex>
#include <optional>

namespace platform::signin {

// The plugin of this build: the picker answers with the development account (its id token minted for
// "google.com"), once a configuration asking for an id token is set; without an account the picker
// fails with kSignInRequired, without a configuration with kDeveloperError. Answers come on a worker.
class DevelopmentGoogleSignIn : public IGoogleSignIn {
public:
    void SetAccount(DevelopmentAccount account);

    void SetConfiguration(GoogleSignInConfiguration configuration) override;
    std::optional<GoogleSignInConfiguration> Configuration() const override;
    rt::Task<GoogleSignInUser> SignIn() override;
    rt::Task<GoogleSignInUser> SignInSilently() override;
    void SignOut() override;
    void Disconnect() override;

    bool SignedIn() const;

protected:
    // Completes a task on a worker with the user, a failure, or (cancel) a cancellation.
    static rt::Task<GoogleSignInUser> OnWorker(std::optional<GoogleSignInUser> user, std::exception_ptr failure);

private:
    rt::Task<GoogleSignInUser> Answer();

    mutable std::mutex _mutex;
    DevelopmentAccount _account;
    std::optional<GoogleSignInConfiguration> _configuration;
    bool _signedIn = false;
};

} // namespace platform::signin
