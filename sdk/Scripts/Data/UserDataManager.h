#pragma once
// The user data manager: who is signed in and what the backend says about the player's rewards. This
// part holds the advertising identifier that the request envelope sends with every call, the wait that
// every call makes for it, and its fetch once the backend connection is ready (again when tracking
// becomes allowed).
#include "engine/Ref.h"
#include "platform/backend/FirebaseAuth.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "sdk/Scripts/General/Singleton.h"
#include "sdk/Scripts/General/UserEventArgs.h"

#include <memory>
#include <string>

namespace VantorSDK::Scripts::FirebaseScripts {
class FirebaseManager;
}

namespace VantorSDK::Scripts::Data {

class UserDataManager : public General::Singleton<UserDataManager> {
public:
    // Time limit for obtaining the identifier.
    static constexpr double kAD_ID_TIMEOUT_MS = 7500;
    // Stands for "no trackable identifier".
    static constexpr const char* kUNTRACKED_ADVERTISING_ID = "00000000-0000-0000-0000-000000000000";

    using UserEventDelegate = rt::Delegate<std::shared_ptr<const UserEventArgs>>;
    // A user was accepted as signed in; the arguments carry the uid.
    static inline rt::Event<std::shared_ptr<const UserEventArgs>> UserSignin;

    void Awake() override;
    void Start() override;

    // Completes once the advertising identifier is known, looking once per main-loop turn. Fails with
    // TaskCanceledException "play mode stopped" when play stops first, and with TimeoutException when
    // the identifier is still unknown after the connection's readiness limit plus kAD_ID_TIMEOUT_MS.
    rt::Task<void> WaitForAdvertisingIDReady();
    const std::string& GetAdvertiserID() const { return _advertID; }
    bool GetAdvertiserIDTracking() const { return _adverIDTracking; }
    // Asks the platform for the identifier; after kAD_ID_TIMEOUT_MS (or a failed or empty answer) the
    // untracked all-zero identifier stands in, and a late answer still replaces it.
    rt::Task<void> UpdateAdvertisingId();

    // The connection's authentication client is known and has a current user.
    bool IsSignedIn() const;

    // After the connection is ready: the identifier, and the authentication client.
    rt::Task<void> Initialize();

    static void ResetStatics();

private:
    static rt::Task<void> InitializeAsync(engine::Ref<UserDataManager> self);
    static rt::Task<void> UpdateAdvertisingIdAsync(engine::Ref<UserDataManager> self);
    void SetUntrackedAdvertisingId();

    std::string _advertID;
    bool _adverIDTracking = false;
    FirebaseScripts::FirebaseManager* _firebaseManager = nullptr;
    std::shared_ptr<platform::backend::FirebaseAuth> _auth;
};

} // namespace VantorSDK::Scripts::Data

RT_TYPE_NAME(VantorSDK::Scripts::Data::UserDataManager, "VantorSDK.Scripts.Data.UserDataManager")
