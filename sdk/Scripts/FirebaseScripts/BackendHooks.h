#pragma once
// What the backend connection needs of the consent gate and the user data, which sit above this folder
// (Data::PrivacyManager, Data::UserDataManager). The SDK points these hooks at them at start-up
// (VantorSDK::SetReaderHooks), before any part of the connection exists; each starts every run with a
// default that stands for "no consent" and "no user data".
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/UserEventArgs.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace VantorSDK::Scripts::FirebaseScripts {

class BackendHooks {
public:
    using Action = rt::Delegate<>;
    using UserEvent = rt::Event<std::shared_ptr<const UserEventArgs>>;
    using UserEventDelegate = rt::Delegate<std::shared_ptr<const UserEventArgs>>;

    // The identifier the request envelope sends, and whether it may be tracked.
    struct AdvertisingId {
        std::string id;
        bool tracking = false;
    };

    BackendHooks() = delete;

    // --- the consent gate ---
    // Tracking is allowed (default: false).
    static engine::RunStatic<std::function<bool()>> IsTrackingAllowed;
    // The player has agreed to the terms (default: false).
    static engine::RunStatic<std::function<bool()>> AreTermsAgreed;
    // Runs the action once the terms are agreed, at once when they are (default: never).
    static engine::RunStatic<std::function<void(Action)>> WhenTermsAgreed;
    // Runs the action once tracking is allowed, at once when it is (default: never).
    static engine::RunStatic<std::function<void(Action)>> WhenTrackingAllowed;

    // --- the user data ---
    // Makes the user data manager when it does not exist yet (default: nothing).
    static engine::RunStatic<std::function<void()>> StartUserData;
    // Makes the user data manager when need be and waits for its advertising identifier; none when no
    // user data manager can be made, as while play stops (default: none).
    static engine::RunStatic<std::function<std::optional<rt::Task<void>>()>> WaitForAdvertisingId;
    // The user data manager's advertising identifier; none when no user data manager can be made
    // (default: none).
    static engine::RunStatic<std::function<std::optional<AdvertisingId>()>> CurrentAdvertisingId;
    // The user data manager exists and has a signed-in player (default: false).
    static engine::RunStatic<std::function<bool()>> IsUserSignedIn;
    // The user data manager's sign-in event (default: none, so nothing hears a sign-in).
    static engine::RunStatic<std::function<UserEvent*()>> UserSignin;
};

} // namespace VantorSDK::Scripts::FirebaseScripts

RT_TYPE_NAME(VantorSDK::Scripts::FirebaseScripts::BackendHooks, "VantorSDK.Scripts.FirebaseScripts.BackendHooks")
