/*
 * Copies the runtime parser's parts into the result only after a successful parse, so a failed one
 * leaves the earlier address intact.
 */
#include "sdk/Scripts/Helper/MailAddress.h"

#include "runtime/Text.h"

namespace VantorSDK::Scripts::Helper {

bool MailAddress::TryParse(const std::string& text, MailAddress& result) {
    auto parts = rt::ParseMailAddress(text);
    if (!parts) return false;
    result._address = std::move(parts->Address);
    result._user = std::move(parts->User);
    result._host = std::move(parts->Host);
    return true;
}

} // namespace VantorSDK::Scripts::Helper
