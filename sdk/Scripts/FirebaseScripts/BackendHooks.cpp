/*
 * Gives every consent and user-data hook a default that can be called before anyone has set it, so
 * callers invoke the hooks without testing for an empty std::function. The defaults answer with
 * refusal or absence: false, no value, a null event, or an action that is dropped without being
 * run.
 */
#include "sdk/Scripts/FirebaseScripts/BackendHooks.h"

namespace VantorSDK::Scripts::FirebaseScripts {

namespace {
bool No() { return false; }
void Never(BackendHooks::Action) {}
void Nothing() {}
// No task at all, which FirebaseManager::SendAsync turns into a cancelled call instead of a wait.
std::optional<rt::Task<void>> NoWait() { return std::nullopt; }
std::optional<BackendHooks::AdvertisingId> NoAdvertisingId() { return std::nullopt; }
BackendHooks::UserEvent* NoEvent() { return nullptr; }
} // namespace

engine::RunStatic<std::function<bool()>> BackendHooks::IsTrackingAllowed{&No};
engine::RunStatic<std::function<bool()>> BackendHooks::AreTermsAgreed{&No};
engine::RunStatic<std::function<void(BackendHooks::Action)>> BackendHooks::WhenTermsAgreed{&Never};
engine::RunStatic<std::function<void(BackendHooks::Action)>> BackendHooks::WhenTrackingAllowed{&Never};
engine::RunStatic<std::function<void()>> BackendHooks::StartUserData{&Nothing};
engine::RunStatic<std::function<std::optional<rt::Task<void>>()>> BackendHooks::WaitForAdvertisingId{&NoWait};
engine::RunStatic<std::function<std::optional<BackendHooks::AdvertisingId>()>> BackendHooks::CurrentAdvertisingId{
    &NoAdvertisingId};
engine::RunStatic<std::function<bool()>> BackendHooks::IsUserSignedIn{&No};
engine::RunStatic<std::function<BackendHooks::UserEvent*()>> BackendHooks::UserSignin{&NoEvent};

} // namespace VantorSDK::Scripts::FirebaseScripts
