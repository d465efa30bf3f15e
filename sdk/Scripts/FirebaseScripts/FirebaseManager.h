#pragma once
// The connection to the hosted backend: start-up (dependency check, clients, auth events, remote
// configuration, push registration once the terms are agreed, analytics and crash reporting following
// the tracking consent) and the one gateway to cloud functions, which adds and signs the request
// envelope and turns a blocked-service reply into a blocking alert.
//
// The backend app is made before start-up by whoever runs the program (the development backend, or a
// scripted backend in tests); without a default app the dependency check counts as failed.
#include "engine/Routine.h"
#include "engine/RunStatic.h"
#include "platform/backend/FirebaseApp.h"
#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseFunctions.h"
#include "platform/backend/FirebaseMessaging.h"
#include "platform/backend/FirebaseUser.h"
#include "platform/backend/HttpsCallableReference.h"
#include "runtime/Enum.h"
#include "runtime/Task.h"
#include "sdk/Scripts/FirebaseScripts/CallableFunctionResult.h"
#include "sdk/Scripts/FirebaseScripts/IServerResponse.h"
#include "sdk/Scripts/General/Singleton.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::backend {
class HttpsCallableResult;
}

namespace VantorSDK::Scripts::FirebaseScripts {

class RemoteConfig;

class FirebaseManager : public General::Singleton<FirebaseManager> {
public:
    using Json = nlohmann::ordered_json;
    using CallTask = rt::Task<CallableFunctionResult>;

    // Service-unavailable codes the backend answers with.
    enum class ErrorType : std::int32_t { Geofencing = 0, VPN = 1, Unknown = 2 };

    static constexpr const char* kLAST_UID_PREF = "lastUID";
    static constexpr const char* kAPP_DEVICE_GUID_PREF = "appDeviceGUID";
    static constexpr const char* kSERVICE_UNAVAILABLE_CODE = "serviceUnavailableCode";
    // The default of ReadyWaitLimitMs.
    static constexpr double kDEFAULT_READY_WAIT_LIMIT_MS = 120000;

    // --- state ---
    static inline engine::RunStatic<platform::backend::DependencyStatus> dependencyStatus{
        platform::backend::DependencyStatus::UnavailableOther};
    // The push registration token; sent as "instanceId" once known. Never logged.
    static inline engine::RunStatic<std::string> firebaseiid;
    std::shared_ptr<platform::backend::FirebaseAuth> auth;
    std::shared_ptr<platform::backend::FirebaseFunctions> functions;
    // Set once start-up has finished.
    bool isReady = false;
    engine::Ref<RemoteConfig> remoteConfig;
    std::map<std::string, ErrorType> errorMapping;
    // True until the dependency check has finished.
    static inline engine::RunStatic<bool> IsCheckingDependencies{true};
    // How long the readiness waits (and so every cloud-function call) wait before they give up with a
    // TimeoutException; 0 or less waits until the application quits.
    static inline engine::RunStatic<double> ReadyWaitLimitMs{kDEFAULT_READY_WAIT_LIMIT_MS};

    FirebaseManager();

    void Awake() override;
    void OnDestroy() override;

    // --- the gateway ---
    // Adds the envelope to data (null: a new map), waits for the advertising identifier and calls the
    // function. While the callable-functions client does not exist yet, a task failed with
    // InvalidOperationException "the backend connection is not started" (never a null one). The task completes
    // with the reply, fails with the call's failure, or, after a blocked-service reply, never completes.
    CallTask CallHttpsFunctionAsync(std::string functionName, Json data);
    CallTask CallHttpsFunctionAsync(std::string functionName);

    // The reply handed to a new TResponseType (a ServerResponse subclass).
    template <class TResponseType, class TResultType, class TResponseCode, class TData = Json>
    rt::Task<std::shared_ptr<Data::Model::IServerResponse<TResultType, TResponseCode>>> CallHttpsFunctionAsync(
        std::string functionName, TData data);
    template <class TResponseType, class TResultType, class TResponseCode>
    rt::Task<std::shared_ptr<Data::Model::IServerResponse<TResultType, TResponseCode>>> CallHttpsFunctionAsync(
        std::string functionName);

    // Adds the envelope and "sig" to data in place; data is made a map when null. Fails with
    // TaskCanceledException "play mode stopped" once play has stopped, and with NullReferenceException
    // when a value has no text to sign.
    static Json& addAppInfo(Json& data, const std::optional<std::string>& userId);
    // The uid stored by an earlier call ("" when none); stores currentUID when it is not empty.
    static std::string readRecordUID(const std::optional<std::string>& currentUID);
    // The per-installation device GUID, made and stored on first use.
    static std::string getAppDeviceGUID();
    // Base64 of the SHA-1 digest of the UTF-8 text.
    static std::string hash(const std::string& input);
    // The blocked-service guard: the call's reply, its failure, or never (after showing the alert).
    CallTask CheckForErrors(rt::Task<platform::backend::HttpsCallableResult> task) const;
    static void HandleErrorType(ErrorType code);

    // --- state surface ---
    static bool IsSignedIn();
    bool IsReady() const { return isReady; }
    // The live instance once it is ready. dontCreate: wait for somebody else to create it. Fails with
    // TaskCanceledException "play mode stopped" when play stops or the service shuts down first, and
    // with TimeoutException after ReadyWaitLimitMs.
    static rt::Task<FirebaseManager*> WaitForReadyAsync(bool dontCreate);
    // The signed-in user's cached id token; InvalidOperationException "user is not signed in" otherwise.
    const std::string& CachedIdToken() const;
    std::shared_ptr<platform::backend::FirebaseAuth> GetAuth() const { return auth; }
    std::shared_ptr<platform::backend::FirebaseFunctions> GetFunctions() const { return functions; }
    RemoteConfig* GetRemoteConfigs() const;
    static bool IsAppCreated();

    // --- start-up and handlers ---
    engine::Routine InitializeFirebase();
    // The signed-in user's id token ("" when nobody is signed in), kept in the cache.
    rt::Task<std::string> FetchFirebaseIdToken(bool forceRefresh);
    void OnAuthStateChanged(platform::backend::FirebaseAuth* sender, const platform::backend::FirebaseAuth::EventArgs& args);
    void OnIdTokenChanged(platform::backend::FirebaseAuth* sender, const platform::backend::FirebaseAuth::EventArgs& args);
    // Messaging notifications arrive on worker threads; both only post to the main thread.
    static void OnTokenReceived(platform::backend::FirebaseMessaging* sender,
                                const platform::backend::FirebaseMessaging::TokenReceivedEventArgs& args);
    static void OnMessageReceived(platform::backend::FirebaseMessaging* sender,
                                  const platform::backend::FirebaseMessaging::MessageReceivedEventArgs& args);
    static void GetFirebaseIID();
    static rt::Task<void> GetTokenAsync();

private:
    void OnDependenciesChecked(platform::backend::DependencyStatus status);
    void SetUpMessaging();
    void FollowTrackingConsent();
    // Signs for user, or for whoever auth has signed in by the time the call goes.
    static rt::Task<void> SendAsync(rt::TaskCompletionSource<CallableFunctionResult> source,
                                    platform::backend::HttpsCallableReference reference,
                                    std::shared_ptr<platform::backend::FirebaseAuth> auth,
                                    std::shared_ptr<platform::backend::FirebaseUser> user, Json data,
                                    std::map<std::string, ErrorType> errors);
    static CallTask Guard(rt::Task<platform::backend::HttpsCallableResult> task, std::map<std::string, ErrorType> errors);
    rt::BoundTask<void> RefreshIdTokenAsync(bool clearFirst);
    static std::string SigningKey();

    std::string _idToken;
    bool _messagingHooked = false;
    std::shared_ptr<platform::backend::FirebaseMessaging> _messaging;
};

namespace detail {
// The reply of a call handed to a new TResponseType.
template <class TResponseType, class TResultType, class TResponseCode>
rt::Task<std::shared_ptr<Data::Model::IServerResponse<TResultType, TResponseCode>>> TypedReply(FirebaseManager::CallTask call) {
    using Response = std::shared_ptr<Data::Model::IServerResponse<TResultType, TResponseCode>>;
    return call.ContinueWith([](FirebaseManager::CallTask done) -> Response {
        CallableFunctionResult result = done.GetResult();
        auto response = std::make_shared<TResponseType>();
        response->Initialize(result);
        return response;
    });
}
} // namespace detail

template <class TResponseType, class TResultType, class TResponseCode, class TData>
rt::Task<std::shared_ptr<Data::Model::IServerResponse<TResultType, TResponseCode>>>
FirebaseManager::CallHttpsFunctionAsync(std::string functionName, TData data) {
    // The map becomes the request's Json where the call is instantiated (Json is only declared here).
    return detail::TypedReply<TResponseType, TResultType, TResponseCode>(
        CallHttpsFunctionAsync(std::move(functionName), std::move(data)));
}

template <class TResponseType, class TResultType, class TResponseCode>
rt::Task<std::shared_ptr<Data::Model::IServerResponse<TResultType, TResponseCode>>>
FirebaseManager::CallHttpsFunctionAsync(std::string functionName) {
    return detail::TypedReply<TResponseType, TResultType, TResponseCode>(CallHttpsFunctionAsync(std::move(functionName)));
}

} // namespace VantorSDK::Scripts::FirebaseScripts

RT_TYPE_NAME(VantorSDK::Scripts::FirebaseScripts::FirebaseManager, "VantorSDK.Scripts.FirebaseScripts.FirebaseManager")
RT_ENUM_NAMES(VantorSDK::Scripts::FirebaseScripts::FirebaseManager::ErrorType,
              {VantorSDK::Scripts::FirebaseScripts::FirebaseManager::ErrorType::Geofencing, "Geofencing"},
              {VantorSDK::Scripts::FirebaseScripts::FirebaseManager::ErrorType::VPN, "VPN"},
              {VantorSDK::Scripts::FirebaseScripts::FirebaseManager::ErrorType::Unknown, "Unknown"})
