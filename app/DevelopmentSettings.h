#pragma once
// Settings of the development run: the development player's sign-in and the rules and limits of the
// in-process backend. Read from development.json in the configuration folder; TESSARY_DEV_USER_EMAIL and
// TESSARY_DEV_USER_PASSWORD override the player. Numbers outside their sane range are refused at load.
#include "platform/backend/DevelopmentBackend.h"
#include "platform/deployment/DeploymentSettings.h"
#include "platform/signin/ProviderTokenMinter.h"

#include <chrono>

#include <filesystem>
#include <memory>
#include <string>

namespace app {

struct DevelopmentSettings {
    std::string email;
    std::string password;
    platform::backend::DevelopmentBackend::GameRules rules;
    // What the advert-mediation SDK's device query answers ("device": {"physical": ...}).
    bool physicalDevice = true;
    std::chrono::seconds requestWindow{300};
    size_t maxRequestBytes = 1 << 20;

    static constexpr const char* kFileName = "development.json";
    // Raises rt::FormatException naming the setting when the file is malformed or a value out of range.
    static DevelopmentSettings Load(const std::filesystem::path& configDirectory);

    // The development backend for a data folder: these rules and limits, the deployment's request signing
    // key, the public key of the sign-in stand-ins' provider tokens, and the engine's wall clock (the
    // client's own).
    platform::backend::DevelopmentBackend::Options BackendOptions(
        const std::filesystem::path& dataFolder, const platform::deployment::DeploymentSettings& deployment,
        std::shared_ptr<const platform::signin::ProviderTokenMinter> providerTokens) const;
};

} // namespace app
