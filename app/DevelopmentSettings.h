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
#include <optional>
#include <string>
#include <vector>

namespace app {

struct DevelopmentSettings {
    std::string email;
    std::string password;
    // The names the development player registers as its profile ("userName", "displayName").
    std::string profileUserName = "tessary_player";
    std::string profileDisplayName = "Tessary Player";
    // The accounts the Google and Facebook stand-ins answer with ("providerAccounts"), each with its own
    // address, so each signs in as an account of its own.
    struct ProviderAccount {
        std::string sub;
        std::string email;
        std::string name;
    };
    ProviderAccount googleAccount{"dev-google-1", "google-player@tessary.test", "Google Player"};
    ProviderAccount facebookAccount{"dev-facebook-1", "facebook-player@tessary.test", "Facebook Player"};
    // The test-lab scenarios' settings ("testLab"): the account the e-mail sign-in scenario uses (made by
    // the backend when it is missing) and the other app under which the level-rollover scenario is
    // skipped.
    struct TestLabSettings {
        std::string email = "lab-player@tessary.test";
        std::string password;
        std::string skippedAppId = "com.vantor.puzzlerush";
    };
    TestLabSettings testLab;
    platform::backend::DevelopmentBackend::GameRules rules;
    // The promo and Discord codes the backend redeems ("promotions").
    platform::backend::DevelopmentBackend::PromotionRules promotions;
    // The gifts and unique multipliers the message center offers ("rewardOffers").
    platform::backend::DevelopmentBackend::RewardOffers rewardOffers;
    // The maker's other games ("crossPromotion"): "xPromote_V2"'s list, each entry's picture or video
    // named by "file" under assets/Media (the media host gives its address).
    nlohmann::ordered_json crossPromotion;
    // The messages every player's message center is given ("messageCenter.messages": "mid", "type",
    // "title", "text" and whether the server shows it as a pop-up, "popup").
    std::vector<platform::backend::DevelopmentStore::Message> messages;
    // The dashboard polaroid's promoted game ("polaroid"): "getPolaroid_V3"'s reply, its video named by
    // "file" under assets/Media.
    nlohmann::ordered_json polaroid;
    // What the advert-mediation SDK's device query answers ("device": {"physical": ...}).
    bool physicalDevice = true;
    // The packages the development device holds (launch intents of the platform stand-in).
    std::vector<std::string> installedPackages;
    // What the backend's remote configuration answers ("backend.remoteConfig"): key to text, number or
    // boolean.
    nlohmann::ordered_json remoteConfig = nlohmann::ordered_json::object();
    // Stands for the media host's origin ("https://127.0.0.1:<port>", its port picked at start) in a
    // remote configuration text, such as the message center's "nc_uri".
    static constexpr const char* kMediaHostMark = "{mediaHost}";
    // remoteConfig with kMediaHostMark in each text replaced by the media host's origin; without a host
    // the values that name it are left out, since they would name no page.
    nlohmann::ordered_json RemoteConfigFor(const std::optional<std::string>& mediaOrigin) const;
    std::chrono::seconds requestWindow{300};
    size_t maxRequestBytes = 1 << 20;

    static constexpr const char* kFileName = "development.json";
    // Raises rt::FormatException naming the setting when the file is malformed or a value out of range.
    static DevelopmentSettings Load(const std::filesystem::path& configDirectory);

    // The development backend for a data folder: these rules and limits, the deployment's request signing
    // key, the public key of the sign-in stand-ins' provider tokens, and the engine's wall clock (the
    // client's own).
    // Hands the provider accounts to this build's Google and Facebook stand-ins, their tokens signed by
    // providerTokens, and the deployment's social app id to the social login SDK.
    void InstallProviderAccounts(std::shared_ptr<const platform::signin::ProviderTokenMinter> providerTokens,
                                 const platform::deployment::DeploymentSettings& deployment) const;

    platform::backend::DevelopmentBackend::Options BackendOptions(
        const std::filesystem::path& dataFolder, const platform::deployment::DeploymentSettings& deployment,
        std::shared_ptr<const platform::signin::ProviderTokenMinter> providerTokens) const;
};

} // namespace app
