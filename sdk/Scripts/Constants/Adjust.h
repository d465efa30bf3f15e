#pragma once
// Attribution app tokens: per-deployment secrets, read from the deployment settings only.
#include "runtime/TypeName.h"

#include <string>

namespace Constants {

class Adjust {
public:
    Adjust() = delete;

    // The app's token (12 lower-case letters and digits); empty when it has none.
    static std::string AppToken(const std::string& bundleId);
};

} // namespace Constants

RT_TYPE_NAME(Constants::Adjust, "Constants.Adjust")
