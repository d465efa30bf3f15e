#include "platform/signin/SocialLogin.h"

#include "platform/InstalledService.h"
#include "platform/signin/ScriptedSocialLogin.h"
#include "runtime/Threading.h"

#include <algorithm>

namespace platform::signin {

namespace {
using Installed = platform::InstalledService<ISocialLoginSdk, DevelopmentSocialLogin, platform::ServiceThreads::MainThread>;
constexpr const char* kProviderId = "facebook.com";
} // namespace

std::shared_ptr<ISocialLoginSdk> SocialLogin::Current() { return Installed::Current(); }
void SocialLogin::Install(std::shared_ptr<ISocialLoginSdk> sdk) { Installed::Install(std::move(sdk)); }
void SocialLogin::ResetForTesting() { Installed::ResetForTesting(); }
std::shared_ptr<DevelopmentSocialLogin> SocialLogin::Platform() { return Installed::Platform(); }

// --- the development SDK ---------------------------------------------------------------------------------

void DevelopmentSocialLogin::Init(InitCallback onInit, HideGameCallback onHideGame) {
    _onHideGame = std::move(onHideGame);
    _initialized = true;
    if (onInit) rt::OnNextFrame(std::move(onInit));
}

SocialLoginResult DevelopmentSocialLogin::AccountLogin(const std::vector<std::string>& permissions) const {
    SocialLoginResult result;
    if (!_account.IsSet()) {
        result.Cancelled = true;
        return result;
    }
    result.AccessToken = SocialAccessToken{_account.Sub, _account.Token(kProviderId), permissions};
    return result;
}

void DevelopmentSocialLogin::LogInWithReadPermissions(std::vector<std::string> permissions,
                                                      std::function<void(SocialLoginResult)> done) {
    AnswerLogin(AccountLogin(permissions), std::move(done));
}

void DevelopmentSocialLogin::AnswerLogin(SocialLoginResult result, std::function<void(SocialLoginResult)> done) {
    if (_onHideGame) _onHideGame(false);
    _token = result.AccessToken;
    rt::OnNextFrame([hide = _onHideGame, result = std::move(result), done = std::move(done)] {
        if (hide) hide(true);
        if (done) done(result);
    });
}

SocialGraphResult DevelopmentSocialLogin::AccountGraph(const std::string& query) const {
    SocialGraphResult result;
    if (!_token) {
        result.Error = "An active access token must be used to query information about the current user.";
        return result;
    }
    if (query.rfind("/me", 0) != 0) {
        result.Error = "Unsupported get request.";
        return result;
    }
    result.ResultDictionary = {{"id", _account.Sub}, {"name", _account.Name}};
    if (!_account.Email.empty()) result.ResultDictionary["email"] = _account.Email;
    return result;
}

void DevelopmentSocialLogin::GraphGet(std::string query, std::function<void(SocialGraphResult)> done) {
    rt::OnNextFrame([result = AccountGraph(query), done = std::move(done)] {
        if (done) done(result);
    });
}

// --- the scripted SDK ------------------------------------------------------------------------------------

void ScriptedSocialLogin::Init(InitCallback onInit, HideGameCallback onHideGame) {
    _calls.emplace_back("Init");
    DevelopmentSocialLogin::Init(std::move(onInit), std::move(onHideGame));
    if (_failInit) ForgetInitialized();
}

void ScriptedSocialLogin::ActivateApp() {
    _calls.emplace_back("ActivateApp");
    DevelopmentSocialLogin::ActivateApp();
}

void ScriptedSocialLogin::LogInWithReadPermissions(std::vector<std::string> permissions,
                                                   std::function<void(SocialLoginResult)> done) {
    _calls.emplace_back("LogInWithReadPermissions");
    _permissions = permissions;
    std::erase_if(permissions, [this](const std::string& p) { return _declined.count(p) > 0; });
    SocialLoginResult result;
    switch (_login) {
    case Answer::Account: result = AccountLogin(permissions); break;
    case Answer::NotLoggedIn: result.Cancelled = true; break;
    case Answer::Error: result.Error = "The login failed."; break;
    case Answer::NoAnswer: _heldLogins.push_back(std::move(done)); return;
    }
    AnswerLogin(std::move(result), std::move(done));
}

size_t ScriptedSocialLogin::ReleaseHeldLogins() {
    auto held = std::move(_heldLogins);
    _heldLogins.clear();
    for (auto& done : held) AnswerLogin(AccountLogin(_permissions), std::move(done));
    return held.size();
}

void ScriptedSocialLogin::LogOut() {
    _calls.emplace_back("LogOut");
    DevelopmentSocialLogin::LogOut();
}

void ScriptedSocialLogin::GraphGet(std::string query, std::function<void(SocialGraphResult)> done) {
    _calls.emplace_back("GraphGet");
    _queries.push_back(query);
    SocialGraphResult result;
    switch (_graph) {
    case Graph::Account: DevelopmentSocialLogin::GraphGet(std::move(query), std::move(done)); return;
    case Graph::Dictionary: result.ResultDictionary = _dictionary; break;
    case Graph::Error: result.Error = _graphError; break;
    case Graph::NoAnswer: return;
    }
    rt::OnNextFrame([result = std::move(result), done = std::move(done)] {
        if (done) done(result);
    });
}

void ScriptedSocialLogin::SetGraphAnswer(std::map<std::string, std::string> dictionary) {
    _graph = Graph::Dictionary;
    _dictionary = std::move(dictionary);
}

void ScriptedSocialLogin::SetGraphError(std::string error) {
    _graph = Graph::Error;
    _graphError = std::move(error);
}

void ScriptedSocialLogin::SetGraphHeld() { _graph = Graph::NoAnswer; }

size_t ScriptedSocialLogin::CountOf(const std::string& call) const {
    return static_cast<size_t>(std::count(_calls.begin(), _calls.end(), call));
}

} // namespace platform::signin
