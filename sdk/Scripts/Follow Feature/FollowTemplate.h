#pragma once
// The follow feature's objects, as the editor laid them out: the manager with its networks table, the
// reward window (its first child the claim button with its sound, holding the content whose first child
// is the title and whose "amount" shows the reward), the confirmation window (its second child's first
// child holding "Icon", "amount", "Scroll Snap" with the message, "Banner" with its text and "Button -
// Open"), the loading cover and the coin burst; and the template of one follow button. Templates belong
// to one engine: register once it exists.
#include "sdk/Scripts/Follow Feature/FollowButtonManager.h"

namespace engine {
class Transform;
}

namespace VantorSDK::Scripts::FollowFeature {

inline constexpr const char* kFollowFeatureTemplate = "Prefabs/Follow Feature";
inline constexpr const char* kFollowButtonTemplate = "Prefabs/Follow Button";
inline constexpr const char* kFollowCoinTemplate = "Prefabs/Follow Coin";

void RegisterFollowTemplates();
// Makes the feature's objects under parent; the manager they drive (its NumPoints is the scene's).
FollowButtonManager* BuildFollowFeature(engine::Transform* parent);
// The networks the app can show: their names as the server writes them, colours, icons and pages.
std::vector<FollowButtonManager::Media> FollowNetworksTable();

} // namespace VantorSDK::Scripts::FollowFeature
