#pragma once
// An e-mail address as the SDK's screens check it: an addr-spec read by the runtime's one parser, which
// the development backend's identity service also uses, so a screen and the service never disagree.
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::Helper {

class MailAddress {
public:
    MailAddress() = default;

    // False (and result left as it was) when the text is not an address.
    static bool TryParse(const std::string& text, MailAddress& result);

    // The address without surrounding white space.
    const std::string& Address() const { return _address; }
    const std::string& User() const { return _user; }
    const std::string& Host() const { return _host; }

private:
    std::string _address;
    std::string _user;
    std::string _host;
};

} // namespace VantorSDK::Scripts::Helper

RT_TYPE_NAME(VantorSDK::Scripts::Helper::MailAddress, "VantorSDK.Scripts.Helper.MailAddress")
