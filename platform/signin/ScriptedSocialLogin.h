#pragma once
// The social-network login SDK of the tests. Test controls choose what later logins get (the account's
// token with some of the asked permissions declined, not logged in, an error, or no answer until
// released) and what graph requests get (a dictionary, an error, or no answer); initialising can be made
// to fail. Every call is recorded by name, in order. Callbacks come on the main thread at the next frame.
#include "platform/signin/DevelopmentSocialLogin.h"

#include <set>

namespace platform::signin {

class ScriptedSocialLogin : public DevelopmentSocialLogin {
public:
    enum class Answer { Account, NotLoggedIn, Error, NoAnswer };

    void Init(InitCallback onInit, HideGameCallback onHideGame) override;
    void ActivateApp() override;
    void LogInWithReadPermissions(std::vector<std::string> permissions, std::function<void(SocialLoginResult)> done) override;
    void LogOut() override;
    void GraphGet(std::string query, std::function<void(SocialGraphResult)> done) override;

    // --- test controls ---
    void SetLoginAnswer(Answer answer) { _login = answer; }
    // Permissions a later login does not grant.
    void Decline(std::set<std::string> permissions) { _declined = std::move(permissions); }
    // Initialising answers not initialised while set.
    void FailInit(bool fail) { _failInit = fail; }
    // The graph's answers: the account's own (default), this dictionary, this error, or none.
    void SetGraphAnswer(std::map<std::string, std::string> dictionary);
    void SetGraphError(std::string error);
    void SetGraphHeld();
    // Answers held logins as the account; the number answered.
    size_t ReleaseHeldLogins();
    const std::vector<std::string>& Calls() const { return _calls; }
    size_t CountOf(const std::string& call) const;
    const std::vector<std::string>& LastPermissions() const { return _permissions; }
    const std::vector<std::string>& GraphQueries() const { return _queries; }

private:
    enum class Graph { Account, Dictionary, Error, NoAnswer };
    Answer _login = Answer::Account;
    std::set<std::string> _declined;
    bool _failInit = false;
    Graph _graph = Graph::Account;
    std::map<std::string, std::string> _dictionary;
    std::string _graphError;
    std::vector<std::function<void(SocialLoginResult)>> _heldLogins;
    std::vector<std::string> _calls;
    std::vector<std::string> _permissions;
    std::vector<std::string> _queries;
};

} // namespace platform::signin
