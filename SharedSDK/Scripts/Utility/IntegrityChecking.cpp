/*
 * Decides in one pass over the text whether an identifier has the shape of a GUID, without
 * checking group lengths or hexadecimal digits.
 */
#include "SharedSDK/Scripts/Utility/IntegrityChecking.h"

namespace SharedSDK::Scripts::Utility::detail {

bool IsGuidShaped(std::string_view id) {
    int groups = 1;
    bool groupHasCharacter = false;
    for (char c : id) {
        if (c == '-') {
            if (!groupHasCharacter) return false;
            ++groups;
            groupHasCharacter = false;
        } else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            groupHasCharacter = true;
        } else {
            return false;
        }
    }
    // No hyphen follows the last group, so "a-b-c-d-" counts five groups and is refused only here.
    return groups == 5 && groupHasCharacter;
}

} // namespace SharedSDK::Scripts::Utility::detail
