#pragma once
// The read view of a public profile that profile displays work with.
#include <string>

namespace VantorSDK::Scripts::Data::Model {

class IProfile {
public:
    virtual ~IProfile() = default;
    virtual const std::string& Uid() const = 0;
    virtual const std::string& UserName() const = 0;
    virtual const std::string& DisplayName() const = 0;
    virtual const std::string& AvatarUrl() const = 0;
};

} // namespace VantorSDK::Scripts::Data::Model
