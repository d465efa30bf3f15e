/*
 * Answers questions about the maker's apps by walking the rows of the deployment settings. The id
 * lists by platform or publisher go through IdsWhere, and the publisher checks search those lists
 * with InList. Nothing is kept between calls: each one asks for the current settings and returns a
 * container of its own, so a caller may change the result freely.
 */
#include "sdk/Scripts/Constants/GameUnique.h"

#include "engine/Application.h"
#include "platform/deployment/DeploymentSettings.h"
#include "runtime/Text.h"

#include <algorithm>

namespace Constants {

namespace {

using platform::deployment::DeploymentSettings;

// Keeps the matching ids in table order, without removing duplicates. The predicate is a plain
// function pointer, so its lambda cannot capture; anything it needs, such as the publisher label,
// has to travel through arg.
std::vector<std::string> IdsWhere(bool (*keep)(const platform::deployment::AppRow&, const char*), const char* arg) {
    std::vector<std::string> ids;
    for (const auto& app : DeploymentSettings::Current()->Apps())
        if (keep(app, arg)) ids.push_back(app.bundleId);
    return ids;
}

std::vector<std::string> OfPublisher(const char* label) {
    return IdsWhere([](const auto& app, const char* l) { return app.publisher == l; }, label);
}

// Lowers the wanted id once and each candidate in turn, so "COM.Tessary.Game" matches
// "com.tessary.game". An empty list gives false.
bool InList(const std::vector<std::string>& ids, std::string_view bundleId) {
    auto wanted = rt::ToLowerInvariant(bundleId);
    return std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return rt::ToLowerInvariant(id) == wanted; });
}

} // namespace

std::vector<std::string> GameUnique::APP_BUNDLE_ID::UNRELEASED_APP_IDS() {
    return DeploymentSettings::Current()->UnreleasedAppIds();
}

std::vector<std::string> GameUnique::APP_BUNDLE_ID::ANDROID_BUNDLE_IDS() {
    return IdsWhere([](const auto& app, const char*) { return app.platform == PLATFORM_NAME::ANDROID; }, nullptr);
}

std::vector<std::string> GameUnique::APP_BUNDLE_ID::ALL_BUNDLE_IDS() {
    auto settings = DeploymentSettings::Current();
    std::vector<std::string> ids;
    // The first occurrence wins and the comparison is case-sensitive: rows a, b, a with unreleased
    // b, c give a, b, c.
    auto add = [&](const std::string& id) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    for (const auto& app : settings->Apps()) add(app.bundleId);
    for (const auto& id : settings->UnreleasedAppIds()) add(id);
    return ids;
}

std::vector<std::string> GameUnique::APP_BUNDLE_ID::VANTOR_BUNDLE_IDS() { return OfPublisher(PUBLISHER::VANTOR); }
std::vector<std::string> GameUnique::APP_BUNDLE_ID::LUMENY_BUNDLE_IDS() { return OfPublisher(PUBLISHER::LUMENY); }
std::vector<std::string> GameUnique::APP_BUNDLE_ID::BRISKO_BUNDLE_IDS() { return OfPublisher(PUBLISHER::BRISKO); }

bool GameUnique::APP_BUNDLE_ID::IsVantor(std::string_view bundleId) { return InList(VANTOR_BUNDLE_IDS(), bundleId); }
bool GameUnique::APP_BUNDLE_ID::IsLumeny(std::string_view bundleId) { return InList(LUMENY_BUNDLE_IDS(), bundleId); }
bool GameUnique::APP_BUNDLE_ID::IsBrisko(std::string_view bundleId) { return InList(BRISKO_BUNDLE_IDS(), bundleId); }

// Compares with the running application's identifier alone and does not consult the tables, so the
// app needs no row for this to be true.
bool GameUnique::APP_BUNDLE_ID::IsSelf(std::string_view bundleId) {
    return rt::ToLowerInvariant(engine::Application::identifier()) == rt::ToLowerInvariant(bundleId);
}

std::string GameUnique::GAME_ID_STRING::Of(const std::string& bundleId) {
    const auto* app = DeploymentSettings::Current()->FindApp(bundleId);
    return app ? app->gameIdString : std::string();
}

// Rows with an empty title are skipped, and a title shared by several rows is listed once, at its
// first position.
std::vector<std::string> GameUnique::GAME_NAME::ValidNames() {
    std::vector<std::string> names;
    for (const auto& app : DeploymentSettings::Current()->Apps())
        if (!app.title.empty() && std::find(names.begin(), names.end(), app.title) == names.end())
            names.push_back(app.title);
    return names;
}

std::string GameUnique::IOS_URL_SUFFIX::Of(const std::string& bundleId) {
    const auto* app = DeploymentSettings::Current()->FindApp(bundleId);
    return app ? app->iosUrlSuffix : std::string();
}

// An app without hosts gets no key at all, so look ids up with find or count. The map is ordered
// by id, not by table position, and if two rows with hosts share an id the later one replaces the
// earlier.
std::map<std::string, std::vector<std::string>> GameUnique::DEEP_LINK_DOMAINS::PerApp() {
    std::map<std::string, std::vector<std::string>> hosts;
    for (const auto& app : DeploymentSettings::Current()->Apps())
        if (!app.deepLinkHosts.empty()) hosts[app.bundleId] = app.deepLinkHosts;
    return hosts;
}

} // namespace Constants
