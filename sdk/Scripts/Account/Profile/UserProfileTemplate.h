#pragma once
// The profile's objects, as the editor laid them out: an avatar slot (picture, selection marker,
// spinner), a list of slots under a category label, and the profile screen: the dashboard header
// (avatar, "@" name, display name, the edit button) and the edit window (preview, the two name fields,
// save and cancel, the scrolling avatar list between its fixed top and bottom). Templates belong to
// one engine: register once the engine exists.
#include "sdk/Scripts/Account/Profile/UserProfileHandler.h"

namespace VantorSDK::Scripts::Account::Profile {

inline constexpr const char* kAvatarSlotTemplate = "Prefabs/Avatar Slot";
inline constexpr const char* kAvatarCategoryListTemplate = "Prefabs/Avatar Category List";
inline constexpr const char* kUserProfileTemplate = "Prefabs/User Profile";
// The picture a slot shows while it has none.
inline constexpr const char* kUnavailableAvatarSprite = "avatar_unavailable";

// Registers the three templates with the running engine (again for every new engine).
void RegisterUserProfileTemplates();

} // namespace VantorSDK::Scripts::Account::Profile
