#pragma once
// The Google sign-in plugin of the tests. Test controls choose what later sign-ins (picker and silent)
// get: an account, a failure with a status code, a cancel, or no answer until released; sign-out can be
// made to fail. Every call is recorded by name, in order. Answers arrive on a worker, as the plugin's do.
#include "platform/signin/DevelopmentGoogleSignIn.h"

#include <string>
#include <vector>

namespace platform::signin {

class ScriptedGoogleSignIn : public DevelopmentGoogleSignIn {
public:
    enum class Answer { Account, Failure, Cancel, NoAnswer };

    rt::Task<GoogleSignInUser> SignIn() override;
    rt::Task<GoogleSignInUser> SignInSilently() override;
    void SignOut() override;
    void Disconnect() override;
    void SetConfiguration(GoogleSignInConfiguration configuration) override;

    // --- test controls ---
    void AnswerAccount(GoogleSignInUser user);
    void AnswerFailure(int status, std::string message);
    void AnswerCancel();
    void AnswerNothing();
    // Sign-out throws GoogleSignInException(kInternalError, message) while set; empty: it succeeds.
    void FailSignOut(std::string message);
    // Answers every held sign-in with the user; the number answered.
    size_t ReleaseHeld(GoogleSignInUser user);
    // "SetConfiguration", "SignIn", "SignInSilently", "SignOut", "Disconnect".
    std::vector<std::string> Calls() const;
    size_t CountOf(const std::string& call) const;

private:
    rt::Task<GoogleSignInUser> Scripted(const char* call);

    mutable std::mutex _mutex;
    Answer _answer = Answer::Account;
    GoogleSignInUser _user;
    int _status = 0;
    std::string _message;
    std::string _signOutFailure;
    std::vector<rt::TaskCompletionSource<GoogleSignInUser>> _held;
    std::vector<std::string> _calls;
};

} // namespace platform::signin
