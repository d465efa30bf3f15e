#pragma once
// The social-network login SDK, as the system uses it: initialising with an init callback and a
// hide-game callback (false while the SDK's own screen covers the game, true when the game shows again),
// the initialised flag, app activation, the app id, the selected application entry and the iOS URL
// suffix; login with read permissions answering the access token (user id, token text, granted
// permissions), log-out, and a graph GET answering a dictionary or an error. Main thread only; every
// callback comes on the main thread at a later frame, as the SDK's do.
//
// Implementations: DevelopmentSocialLogin (the default: the development account) and
// ScriptedSocialLogin (test controls). SocialLogin reaches whichever is installed.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::signin {

// The token text is a secret: the record has no text form.
struct SocialAccessToken {
    std::string UserId;
    std::string TokenString;
    std::vector<std::string> Permissions;
};

struct SocialLoginResult {
    std::optional<SocialAccessToken> AccessToken; // present when logged in
    bool Cancelled = false;
    std::string Error;
};

struct SocialGraphResult {
    std::string Error; // empty on success
    std::map<std::string, std::string> ResultDictionary;
};

class ISocialLoginSdk {
public:
    using InitCallback = std::function<void()>;
    using HideGameCallback = std::function<void(bool gameShown)>;

    virtual ~ISocialLoginSdk() = default;
    virtual void Init(InitCallback onInit, HideGameCallback onHideGame) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual std::string AppId() const = 0;
    virtual void SelectAppEntry(int entry) = 0;
    virtual void SetIosUrlSuffix(std::string suffix) = 0;
    virtual void LogInWithReadPermissions(std::vector<std::string> permissions,
                                          std::function<void(SocialLoginResult)> done) = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual std::optional<SocialAccessToken> CurrentAccessToken() const = 0;
    virtual void LogOut() = 0;
    virtual void GraphGet(std::string query, std::function<void(SocialGraphResult)> done) = 0;
};

} // namespace platform::signin
