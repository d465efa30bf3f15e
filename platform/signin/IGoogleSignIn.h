#pragma once
// The Google sign-in plugin, as the system uses it: a configuration (the OAuth web client id, whether the
// account's e-mail and an id token are asked for, game sign-in), the interactive account picker, the
// silent sign-in, sign-out and revoking the app's access. Main thread only; the sign-in tasks complete
// on a worker, as the plugin's do.
//
// A sign-in the player cancels ends its task cancelled; any other failure is GoogleSignInException with
// the plugin's status code.
//
// Implementations: DevelopmentGoogleSignIn (the default: the development account) and
// ScriptedGoogleSignIn (test controls). GoogleSignIn reaches whichever is installed.
#include "runtime/Exceptions.h"
#include "runtime/Task.h"

#include <optional>
#include <string>

namespace platform::signin {

struct GoogleSignInConfiguration {
    std::string WebClientId;
    bool RequestEmail = false;
    bool RequestIdToken = false;
    bool UseGameSignIn = false;
    friend bool operator==(const GoogleSignInConfiguration&, const GoogleSignInConfiguration&) = default;
};

// The account the picker answers with. The id token is a secret: it has no text form.
struct GoogleSignInUser {
    std::string UserId;
    std::string Email;
    std::string DisplayName;
    std::string IdToken;
};

class GoogleSignInException : public rt::Exception {
public:
    // The plugin's status codes that the stand-ins answer with.
    static constexpr int kSignInRequired = 4;
    static constexpr int kDeveloperError = 10;
    static constexpr int kInternalError = 8;

    GoogleSignInException(int status, std::string message) : rt::Exception(std::move(message)), _status(status) {}
    int Status() const { return _status; }
    std::string TypeFullName() const override { return "Google.GoogleSignIn.SignInException"; }

private:
    int _status;
};

class IGoogleSignIn {
public:
    virtual ~IGoogleSignIn() = default;
    virtual void SetConfiguration(GoogleSignInConfiguration configuration) = 0;
    // The active configuration; none until one is set.
    virtual std::optional<GoogleSignInConfiguration> Configuration() const = 0;
    virtual rt::Task<GoogleSignInUser> SignIn() = 0;
    virtual rt::Task<GoogleSignInUser> SignInSilently() = 0;
    // May throw (the plugin's own failure).
    virtual void SignOut() = 0;
    // Revokes the app's access to the account.
    virtual void Disconnect() = 0;
};

} // namespace platform::signin
