/*
 * Builds the text of one listener and joins such lines for the templates in the header; an empty
 * target leaves nothing after "Target: ".
 */
#include "SharedSDK/Scripts/Extensions/DelegateExtensions.h"

#include "runtime/Text.h"

namespace SharedSDK::Scripts::Extensions {

std::string DelegateExtensions::Line(const std::string& methodName, const std::string& targetTypeName) {
    return "Name: " + methodName + ", Target: " + targetTypeName;
}

std::string DelegateExtensions::Join(const std::vector<std::string>& lines) { return rt::Join(lines, "\n"); }

} // namespace SharedSDK::Scripts::Extensions
