#pragma once
// The account view's objects, as the editor laid them out: the overview (address, points, the Google,
// Facebook and Apple rows, version, sign-out, help and terms), the account details page, the change-e-mail
// panel and the deletion pages, with the account animator whose triggers move between the pages. Each
// control is bound to its AccountSettings operation. Templates belong to one engine: register once the
// engine exists.
#include "sdk/Scripts/Account/AccountSettings.h"

namespace engine {
class Transform;
}

namespace VantorSDK::Scripts::Account {

inline constexpr const char* kAccountViewTemplate = "Prefabs/Account View";

// The animator's pages (states of its base layer).
namespace AccountPages {
inline constexpr const char* Overview = "Account - Overview";
inline constexpr const char* Details = "Account - Details";
inline constexpr const char* DeleteWarning = "Delete - Warning";
inline constexpr const char* DeleteChallenge = "Delete - Challenge";
inline constexpr const char* DeleteConfirm = "Delete - Confirm";
inline constexpr const char* DeleteClosed = "Delete - Account Closed";
} // namespace AccountPages

// Registers kAccountViewTemplate with the running engine (again for every new engine).
void RegisterAccountViewTemplate();
// Makes the view's objects under parent; the AccountSettings they drive.
AccountSettings* BuildAccountView(engine::Transform* parent);

} // namespace VantorSDK::Scripts::Account
