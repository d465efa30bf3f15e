// The user data manager's following of the authentication client: sign-in, sign-out, and recovery of a
// uid that cannot be trusted.
#include "sdk/Scripts/Data/UserDataManager.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseCrashlytics.h"
#include "platform/backend/FirebaseUser.h"
#include "runtime/Enum.h"
#include "runtime/Text.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUserExtensions.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Data {

using Extensions::FirebaseUserExtensions;
using FirebaseScripts::FirebaseUtil;
using FirebaseScripts::RemoteConfig;
using Logging::ULog;

namespace {

// Turns the authentication client's state changes into the manager's own sign-in, sign-out and
// login-status events. AuthStateChanged accepts a user with a valid uid at once through
// SetUserIdAndInvokeSignIn. A user whose uid fails the check goes to AttemptUidRecovery, which
// runs on in the background, tries the uid named in the id token and otherwise follows the
// recovery style from the remote configuration. _signedInUserId remembers the uid handled last, so
// repeated reports of one user lead to a single sign-in.
void ShowRecoveryAlert(const char* title, const char* message) {
    auto alert = std::make_shared<Popups::Alert>(title, message, true);
    alert->SetPositiveButton(Popups::Alert::kDEFAULT_OKAY_BUTTON, nullptr, true).Show();
}

} // namespace

void UserDataManager::AuthStateChanged(platform::backend::FirebaseAuth*,
                                       const platform::backend::FirebaseAuth::EventArgs& args) {
    bool userPresent = false;
    // Kept outside the try block so that UserLoginStatusChanged is still raised when a sign-in or
    // sign-out listener throws; the exception goes on to the client only afterwards.
    std::exception_ptr failure;
    try {
        ULog::Log("UserDataManager: AuthStateChanged");
        // The state this change left, not the client's state now: a sign-out followed at once by a
        // sign-in arrives as two changes, and each is handled as what it was.
        User user = args.User;
        userPresent = user != nullptr;
        if (user) {
            engine::Console::Log("UserDataManager: AuthStateChanged - signed in as " + user->UserId());
            // The client reports its current state to a new listener and then every change, so one sign-in
            // can arrive twice: a user already handled is not signed in again.
            if (_signedInUserId != user->UserId()) {
                // Stored before the uid is checked, so a repeated report of a bad uid does not
                // start a second recovery. For the reports "abc", "abc", signed out, "abc", only
                // the first and the last are handled as sign-ins.
                _signedInUserId = user->UserId();
                if (FirebaseUserExtensions::HasValidUid(user)) {
                    SetUserIdAndInvokeSignIn(user->UserId());
                } else {
                    ULog::LogEvent("has_bad_uid", {});
                    FirebaseUserExtensions::LogAnomalies(user, "UDM:AuthStateChanged");
                    ULog::LogWarning("UDM:AuthStateChanged: attempting uid recovery...");
                    rt::Forget(AttemptUidRecovery(user), "UserDataManager.AttemptUidRecovery");
                }
            }
        } else {
            // Without this reset, the same user signing in again would be taken for a repeated
            // report and ignored.
            _signedInUserId.reset();
            engine::Console::Log("UserDataManager: AuthStateChanged - signed out");
            UserSignout->Raise(nullptr);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // With a bad uid this already says true while the recovery is still running, so UserSignin can
    // follow later or not at all.
    UserLoginStatusChanged->Raise(userPresent);
    if (failure) std::rethrow_exception(failure);
}

void UserDataManager::SetUserIdAndInvokeSignIn(const std::string& uid) {
    ULog::Log("UserDataManager: setting the user id for crash reporting and analytics to '" + uid + "'");
    // Both ids are set before the event, so whatever the sign-in listeners report is already filed
    // under this user.
    platform::backend::FirebaseAnalytics::SetUserId(uid);
    platform::backend::FirebaseCrashlytics::SetUserId(uid);
    UserSignin->Raise(std::make_shared<const UserEventArgs>(uid));
}

// Takes the user by value, so the coroutine keeps its own reference across the waits. It tries the
// token first, then looks at the client's current user again, and applies the recovery style only
// if both leave no valid uid.
rt::BoundTask<void> UserDataManager::AttemptUidRecovery(User user) {
    using Style = FirebaseUtil::BadUserIdRecoveryStyle;
    bool repaired = false;
    std::exception_ptr jwtFailure;
    try {
        auto network = FirebaseUtil::WaitForNetworkAccessAsync("UDM:AttemptUidRecovery");
        co_await network;
        auto decode = FirebaseUserExtensions::UserIdFromJwtAsync(user, false);
        std::optional<std::string> jwtUid = co_await decode;
        if (jwtUid && FirebaseUserExtensions::IsValidUserId(*jwtUid)) {
            ULog::LogWarning("UDM:AttemptUidRecovery/JWT: jwt uid is '" + *jwtUid + "' which looks valid, using this value");
            // Set before the event is raised: if a listener throws, the failure is logged, but the
            // recovery still counts as done and does not go on to the style below.
            repaired = true;
            SetUserIdAndInvokeSignIn(*jwtUid);
        }
    } catch (...) {
        jwtFailure = std::current_exception();
    }
    if (jwtFailure) ULog::Log(jwtFailure, "UDM:HandleInvalidUserId/JWT", false, true);
    if (repaired) co_return;

    // The waits above can take long, and the user may have signed out or changed meanwhile, so the
    // client is asked again instead of relying on the parameter.
    User current = _auth ? _auth->CurrentUser() : nullptr;
    if (current && FirebaseUserExtensions::HasValidUid(current)) co_return;
    if (!current) {
        ULog::LogWarning("UDM:AttemptUidRecovery: user was signed out while attempting recovery");
        // Called even though no user is left, because it also drops the held configuration and the
        // last level result.
        SignoutUser();
        UserSignout->Raise(nullptr);
        co_return;
    }

    ULog::LogError("UDM:AttemptUidRecovery: uid recovery FAILED! uid cannot be trusted!");
    auto* remote = RemoteConfig::IsShuttingDown() ? nullptr : RemoteConfig::Instance();
    // Without a remote configuration the strictest style applies.
    const Style style = remote ? remote->BadUidRecoveryStyle() : Style::SIGN_USER_OUT;
    const std::string styleName = rt::EnumToString(style);
    ULog::Log(rt::Format("UDM:AttemptUidRecovery: recovery style is {0}", styleName));
    // Declared outside the try block because the catch below needs it too.
    const std::string untrustedUid = current->UserId();
    try {
        switch (style) {
        case Style::NORMAL_SIGN_IN:
        // Both styles accept the uid as it stands; WARN_USER then also shows the alert, after the
        // sign-in listeners have run.
        case Style::WARN_USER:
            ULog::LogError(rt::Format("UDM:AttemptUidRecovery: failed to refresh uid. uid will be '{0}'. Proceed with {1}",
                                      untrustedUid, styleName));
            SetUserIdAndInvokeSignIn(untrustedUid);
            if (style == Style::WARN_USER) ShowRecoveryAlert("Error Code: 101", "Please sign out and back in again.");
            break;
        case Style::SIGN_USER_OUT:
            ULog::LogError("UDM:AttemptUidRecovery: since recovery attempts failed, signing user out forcibly");
            SignoutUser();
            UserSignout->Raise(nullptr);
            ShowRecoveryAlert("Error Code: 100", "An error has occurred. Please sign back in.");
            break;
        // A value outside the known styles throws into the catch below, which logs it and signs
        // the user in with the current uid, much as NORMAL_SIGN_IN does.
        default:
            throw rt::ArgumentOutOfRangeException(
                "style", rt::Format("{0} not recognized or isn't handled", static_cast<std::int32_t>(style)));
        }
    } catch (...) {
        ULog::LogError(rt::Format("UDM:AttemptUidRecovery/Style - failed to handle {0}", styleName));
        ULog::Log(std::current_exception(), "UDM:AttemptUidRecovery/Style", false, true);
        SetUserIdAndInvokeSignIn(untrustedUid);
    }
}

} // namespace VantorSDK::Scripts::Data
