/*
 * Gives access to the installed sign-in plugin and implements the development one. Both sign-in
 * calls end in Answer, which checks the configuration and account, builds the user and hands it to
 * OnWorker to complete the task on the pool. One mutex guards the account, configuration and
 * signed-in flag.
 */
#include "platform/signin/GoogleSignIn.h"

#include "platform/InstalledService.h"
#include "platform/signin/DevelopmentGoogleSignIn.h"
#include "runtime/Threading.h"

namespace platform::signin {

namespace {
using Installed = platform::InstalledService<IGoogleSignIn, DevelopmentGoogleSignIn, platform::ServiceThreads::MainThread>;
}

std::shared_ptr<IGoogleSignIn> GoogleSignIn::Current() { return Installed::Current(); }
void GoogleSignIn::Install(std::shared_ptr<IGoogleSignIn> plugin) { Installed::Install(std::move(plugin)); }
void GoogleSignIn::ResetForTesting() { Installed::ResetForTesting(); }
std::shared_ptr<DevelopmentGoogleSignIn> GoogleSignIn::Platform() { return Installed::Platform(); }

// --- the development plugin ----------------------------------------------------------------------------

void DevelopmentGoogleSignIn::SetAccount(DevelopmentAccount account) {
    std::lock_guard lock(_mutex);
    // The signed-in flag is left alone, so a silent sign-in after a change of account answers with
    // the new one.
    _account = std::move(account);
}

void DevelopmentGoogleSignIn::SetConfiguration(GoogleSignInConfiguration configuration) {
    std::lock_guard lock(_mutex);
    _configuration = std::move(configuration);
}

std::optional<GoogleSignInConfiguration> DevelopmentGoogleSignIn::Configuration() const {
    std::lock_guard lock(_mutex);
    // Returned as a copy made under the lock, so the caller can read it while another
    // configuration is being set.
    return _configuration;
}

bool DevelopmentGoogleSignIn::SignedIn() const {
    std::lock_guard lock(_mutex);
    return _signedIn;
}

rt::Task<GoogleSignInUser> DevelopmentGoogleSignIn::OnWorker(std::optional<GoogleSignInUser> user, std::exception_ptr failure) {
    rt::TaskCompletionSource<GoogleSignInUser> source;
    // The job owns everything it needs and touches no plugin member, so it neither takes the mutex
    // nor depends on the plugin's lifetime. A failure wins over a user; with neither, the task
    // ends cancelled.
    rt::Pool().Post([source, user = std::move(user), failure]() mutable {
        if (failure)
            source.TrySetException(failure);
        else if (user)
            source.TrySetResult(std::move(*user));
        else
            source.TrySetCanceled();
    });
    return source.Task();
}

rt::Task<GoogleSignInUser> DevelopmentGoogleSignIn::Answer() {
    std::unique_lock lock(_mutex);
    // The configuration is checked first: with both it and the account missing, the answer is
    // kDeveloperError.
    if (!_configuration)
        return OnWorker(std::nullopt, std::make_exception_ptr(GoogleSignInException(
                                          GoogleSignInException::kDeveloperError, "no configuration was set")));
    if (!_account.IsSet())
        return OnWorker(std::nullopt, std::make_exception_ptr(GoogleSignInException(
                                          GoogleSignInException::kSignInRequired, "no Google account on this device")));
    // Fields the configuration did not ask for are left empty. Minting runs under the lock and may
    // throw on a key file problem; that exception leaves SignIn directly instead of arriving
    // through the task.
    GoogleSignInUser user{_account.Sub, _configuration->RequestEmail ? _account.Email : std::string(), _account.Name,
                          _configuration->RequestIdToken ? _account.Token("google.com") : std::string()};
    // Set after minting, so a throw there does not mark the account as signed in.
    _signedIn = true;
    return OnWorker(std::move(user), nullptr);
}

rt::Task<GoogleSignInUser> DevelopmentGoogleSignIn::SignIn() { return Answer(); }

rt::Task<GoogleSignInUser> DevelopmentGoogleSignIn::SignInSilently() {
    {
        // This scope must end before Answer is called: Answer locks the same non-recursive mutex.
        std::lock_guard lock(_mutex);
        if (!_signedIn)
            return OnWorker(std::nullopt, std::make_exception_ptr(GoogleSignInException(
                                              GoogleSignInException::kSignInRequired, "the account must sign in first")));
    }
    return Answer();
}

void DevelopmentGoogleSignIn::SignOut() {
    std::lock_guard lock(_mutex);
    // Account and configuration stay, so SignIn works again at once while SignInSilently fails
    // until then.
    _signedIn = false;
}

void DevelopmentGoogleSignIn::Disconnect() { SignOut(); }

} // namespace platform::signin
