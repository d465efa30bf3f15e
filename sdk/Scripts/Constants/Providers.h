/*
 * Pairs each sign-in provider's display name with its id. Both nested classes use the same five
 * member names, so a provider added to one needs its counterpart in the other.
 */
#pragma once
// Sign-in providers: display names and the backend's provider ids.
#include "runtime/TypeName.h"

namespace Constants {

class Providers {
public:
    Providers() = delete;

    class Names {
    public:
        static constexpr const char* Facebook = "Facebook";
        static constexpr const char* Google = "Google";
        static constexpr const char* Apple = "Apple";
        // Display text and id differ in more than case here: this provider shows as "Email" but
        // its id is "password".
        static constexpr const char* Password = "Email";
        static constexpr const char* Firebase = "Firebase";
    };

    class IDs {
    public:
        static constexpr const char* Facebook = "facebook.com";
        static constexpr const char* Google = "google.com";
        static constexpr const char* Apple = "apple.com";
        static constexpr const char* Password = "password";
        static constexpr const char* Firebase = "firebase";
    };
};

} // namespace Constants

RT_TYPE_NAME(Constants::Providers, "Constants.Providers")
RT_TYPE_NAME(Constants::Providers::Names, "Constants.Providers.Names")
RT_TYPE_NAME(Constants::Providers::IDs, "Constants.Providers.IDs")
