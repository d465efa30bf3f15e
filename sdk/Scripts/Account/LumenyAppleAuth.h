#pragma once
// The web adapter for Apple accounts: it opens the maker's sign-in page in the platform's web
// authentication flow and, when the page answers through the platform side (NativelyInvokedCallback),
// signs in with the custom token the page returns, or, for linking, hands the page a custom token of
// the signed-in user and then reloads the user. Where the platform has no web flow (Android, this one)
// the attempt ends in AppleAuth::OnCancel.
//
// The user's custom token goes only to an https address whose host is on the deployment's allowed
// hosts; it and the page's raw answer are never logged. An answer is taken only while a flow of the same
// action is waiting for it. Main thread only.
#include "engine/GameObject.h"
#include "sdk/Scripts/Account/AppleAuth.h"
#include "sdk/Scripts/Account/SignInWithVantorWebResult.h"

#include <map>
#include <optional>

namespace VantorSDK::Scripts::Account {

class LumenyAppleAuth : public AppleAuth {
public:
    using SignInWithVantorWebCallback = rt::Event<SignInWithVantorWebResult, int>;
    // The page's answer decoded from its query string: the first value of each name.
    using Parameters = std::map<std::string, std::string>;

    static inline engine::RunStatic<SignInWithVantorWebCallback> CallbackReceived{engine::kPrepared, &General::WithEmptyHandler};

    // Shown while a web flow runs; may be absent.
    engine::Ref<engine::GameObject> _loadingScreen;

    // The platform side's entry when the page flow ends.
    static void NativelyInvokedCallback(SignInWithVantorWebResult result, int authAction);

    void OnAwake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAuthButtonPressed(std::string loginHint) override;
    void OnLinkAccountButtonPressed() override;
    void OnReauthenticateAccount() override;
    void LoginAndLink(std::string password) override;

    void LoginWeb(AuthAction webAction);
    void OnCallbackReceived(SignInWithVantorWebResult result, int authAction);
    bool HandleWebResponse(const Parameters& parameters, AuthAction webAction, bool& alerted);
    static bool ParseWebLinkError(const Parameters& parameters, bool& success, std::string& errorCode, std::string& message);
    void ShowUserFriendlyAlert(const std::string& code);
    void UpdateUserProviders();
    // The page's query string decoded into parameters.
    static Parameters ParseQuery(const std::string& query);
    // Whether the user's custom token may go to this address.
    static bool MayReceiveToken(const std::string& url);

    // The action whose web flow waits for its answer.
    std::optional<AuthAction> PendingAction() const { return _pending; }

private:
    static rt::BoundTask<> LoginWebRun(engine::Ref<LumenyAppleAuth> self, AuthAction webAction);
    static rt::BoundTask<> UpdateUserProvidersRun(engine::Ref<LumenyAppleAuth> self);
    void ShowLoading(bool on);
    void FailedTokenFetch(const std::exception_ptr& failure);

    std::optional<AuthAction> _pending;
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::LumenyAppleAuth, "VantorSDK.Scripts.Account.LumenyAppleAuth")
