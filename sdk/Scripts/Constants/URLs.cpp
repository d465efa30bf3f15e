/*
 * Looks up web addresses in the deployment settings and builds the web sign-in address. The public
 * getters differ only in the row and field they ask for: PublisherPage finds a row by label,
 * AppPage by bundle id, and each reads the field named by a member pointer. A missing row gives an
 * empty string, so callers should be ready for one.
 */
#include "sdk/Scripts/Constants/URLs.h"

#include "SharedSDK/Scripts/Extensions/UriExtensions.h"
#include "engine/Application.h"
#include "platform/deployment/DeploymentSettings.h"
#include "sdk/Scripts/Constants/GameUnique.h"

namespace Constants {

namespace {

using platform::deployment::DeploymentSettings;

std::string PublisherPage(const char* label, std::string platform::deployment::PublisherRow::*page) {
    // Held in a local so that the settings handle stays in scope while the row pointer is being
    // read.
    auto settings = DeploymentSettings::Current();
    const auto* row = settings->FindPublisher(label);
    return row ? row->*page : std::string();
}

std::string AppPage(const std::string& bundleId, std::string platform::deployment::AppRow::*page) {
    auto settings = DeploymentSettings::Current();
    const auto* row = settings->FindApp(bundleId);
    return row ? row->*page : std::string();
}

} // namespace

std::string URLs::VANTOR_SUPPORT() {
    return PublisherPage(GameUnique::PUBLISHER::VANTOR, &platform::deployment::PublisherRow::supportUrl);
}
std::string URLs::VANTOR_TERMS() {
    return PublisherPage(GameUnique::PUBLISHER::VANTOR, &platform::deployment::PublisherRow::termsUrl);
}
std::string URLs::LUMENY_SUPPORT() {
    return PublisherPage(GameUnique::PUBLISHER::LUMENY, &platform::deployment::PublisherRow::supportUrl);
}
std::string URLs::LUMENY_TERMS() {
    return PublisherPage(GameUnique::PUBLISHER::LUMENY, &platform::deployment::PublisherRow::termsUrl);
}

std::string URLs::HelpCenter(const std::string& bundleId) {
    return AppPage(bundleId, &platform::deployment::AppRow::helpCenterUrl);
}
std::string URLs::Privacy(const std::string& bundleId) { return AppPage(bundleId, &platform::deployment::AppRow::privacyUrl); }
std::string URLs::Store(const std::string& bundleId) { return AppPage(bundleId, &platform::deployment::AppRow::storeUrl); }

std::string URLs::UrlScheme(std::string_view bundleId) {
    std::string scheme;
    // The result is never longer than the id, so one reservation is enough.
    scheme.reserve(bundleId.size());
    for (char c : bundleId)
        if (c != '.') scheme += c;
    return scheme;
}

std::string URLs::VANTOR_WEB_AUTH_URI(const std::string& lumenyAppleAuthUrl) {
    return SharedSDK::Scripts::Extensions::UriExtensions::AddParameter(
        lumenyAppleAuthUrl, "game",
        UrlScheme(engine::Application::identifier()));
}

} // namespace Constants
