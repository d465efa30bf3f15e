#pragma once
// The social-network login SDK of this build: a login grants the permissions asked for and answers the
// development account's access token (minted for "facebook.com"); "/me" answers its id, name and
// e-mail. While the login "screen" is up the game is hidden: the hide-game callback hears false when a
// login starts and true before its answer. Without an account a login answers cancelled. Callbacks come
// on the main thread at the next frame.
#include "platform/signin/DevelopmentAccount.h"
#include "platform/signin/ISocialLoginSdk.h"

namespace platform::signin {

class DevelopmentSocialLogin : public ISocialLoginSdk {
public:
    void SetAccount(DevelopmentAccount account) { _account = std::move(account); }
    void SetAppId(std::string appId) { _appId = std::move(appId); }

    void Init(InitCallback onInit, HideGameCallback onHideGame) override;
    bool IsInitialized() const override { return _initialized; }
    void ActivateApp() override { ++_activations; }
    std::string AppId() const override { return _appId; }
    void SelectAppEntry(int entry) override { _appEntry = entry; }
    void SetIosUrlSuffix(std::string suffix) override { _iosUrlSuffix = std::move(suffix); }
    void LogInWithReadPermissions(std::vector<std::string> permissions, std::function<void(SocialLoginResult)> done) override;
    bool IsLoggedIn() const override { return _token.has_value(); }
    std::optional<SocialAccessToken> CurrentAccessToken() const override { return _token; }
    void LogOut() override { _token.reset(); }
    void GraphGet(std::string query, std::function<void(SocialGraphResult)> done) override;

    int Activations() const { return _activations; }
    int AppEntry() const { return _appEntry; }
    const std::string& IosUrlSuffix() const { return _iosUrlSuffix; }

protected:
    // Shows the login screen over the game, then answers at the next frame (the game shows again first).
    void AnswerLogin(SocialLoginResult result, std::function<void(SocialLoginResult)> done);
    // The development account's graph answer to query.
    SocialGraphResult AccountGraph(const std::string& query) const;
    SocialLoginResult AccountLogin(const std::vector<std::string>& permissions) const;
    void ForgetInitialized() { _initialized = false; }

private:
    DevelopmentAccount _account;
    std::string _appId;
    std::string _iosUrlSuffix;
    int _appEntry = 0;
    int _activations = 0;
    bool _initialized = false;
    HideGameCallback _onHideGame;
    std::optional<SocialAccessToken> _token;
};

} // namespace platform::signin
