#pragma once
// The avatar picture of a profile, as far as it is built: it remembers which profile it was set up from
// and whether the placeholder showed while the picture would download.
#include "engine/Component.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/UserProfile.h"

#include <memory>

namespace VantorSDK::Scripts::Account::Profile {

class UserAvatarHandler : public engine::Component {
public:
    // profile may be null (no profile).
    void InitializeFromProfile(std::shared_ptr<const Data::Model::UserProfile> profile, bool showPlaceholder) {
        _profile = std::move(profile);
        _showsPlaceholder = showPlaceholder;
        ++_initializations;
    }
    const std::shared_ptr<const Data::Model::UserProfile>& CurrentProfile() const { return _profile; }
    bool ShowsPlaceholder() const { return _showsPlaceholder; }
    int Initializations() const { return _initializations; }

private:
    std::shared_ptr<const Data::Model::UserProfile> _profile;
    bool _showsPlaceholder = false;
    int _initializations = 0;
};

} // namespace VantorSDK::Scripts::Account::Profile

RT_TYPE_NAME(VantorSDK::Scripts::Account::Profile::UserAvatarHandler, "VantorSDK.Scripts.Account.Profile.UserAvatarHandler")
