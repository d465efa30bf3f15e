#pragma once
// Settings of the development run: the development player's sign-in and the rules of the in-process
// backend. Read from development.json in the configuration folder; TESSARY_DEV_USER_EMAIL and
// TESSARY_DEV_USER_PASSWORD override the player.
#include "platform/backend/DevelopmentBackend.h"

#include <filesystem>
#include <string>

namespace app {

struct DevelopmentSettings {
    std::string email;
    std::string password;
    platform::backend::DevelopmentBackend::GameRules rules;
    // What the advert-mediation SDK's device query answers ("device": {"physical": ...}).
    bool physicalDevice = true;

    static constexpr const char* kFileName = "development.json";
    // Raises rt::FormatException naming the setting when the file is malformed.
    static DevelopmentSettings Load(const std::filesystem::path& configDirectory);
};

} // namespace app
