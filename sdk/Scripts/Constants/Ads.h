#pragma once
// Advert-mediation SDK keys per publisher label: per-deployment secrets, read from the deployment
// settings only.
#include "runtime/TypeName.h"

#include <string>

namespace Constants {

class Ads {
public:
    Ads() = delete;

    // The label's key (86 letters, digits, "-" and "_"); empty when it has none.
    static std::string MaxSDKKey(const std::string& publisherLabel);
};

} // namespace Constants

RT_TYPE_NAME(Constants::Ads, "Constants.Ads")
