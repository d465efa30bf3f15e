/*
 * Turns a JSON base file and an optional override into one checked, read-only settings object.
 * Load finds the files, merges the override over the base as parsed JSON and hands the result to
 * FromJson, so the checks run on the merged document and not on either file alone. The small
 * readers reject a wrong type through Malformed, which names the setting and leaves its value out.
 * Current keeps one loaded object for the process behind a mutex, and Configure and
 * ResetForTesting drop it so that the next Current loads again.
 */
#include "platform/deployment/DeploymentSettings.h"

#include "runtime/Exceptions.h"
#include "runtime/Json.h"
#include "runtime/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

namespace platform::deployment {

namespace {

using Json = nlohmann::ordered_json;

// Guards the two globals below; both are read and replaced only while it is held.
std::mutex g_mutex;
std::optional<DeploymentSettings::Sources> g_configured;
// Null until the first successful load. Callers share ownership, so settings they already hold
// stay valid after Configure drops this pointer.
std::shared_ptr<const DeploymentSettings> g_current;

// An empty path stands for failure, for example where /proc is not available, and makes
// FindConfigDirectory skip its walk up the folders.
std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// A variable set to "" counts as unset, so an empty TESSARY_CONFIG means no override file.
std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

Json ReadJsonFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw rt::FileNotFoundException("deployment settings file not found: " + file.string(), file.string());
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that exists but cannot be opened leaves the stream failed without end-of-file, and so
    // raises here instead of being parsed as empty text.
    if (!in.good() && !in.eof()) throw rt::IOException("cannot read deployment settings file " + file.string());
    rt::JsonReadError error;
    auto document = rt::ParseJson<Json>(text.str(), &error);
    if (document) return std::move(*document);
    // Messages give the position or the setting, never the text around it.
    switch (error.kind) {
    case rt::JsonReadError::Kind::NumberOutOfRange:
        throw rt::FormatException("deployment setting '" + error.path + "' is out of range (in " + file.string() + ")");
    case rt::JsonReadError::Kind::TooDeep:
        throw rt::FormatException("deployment settings file " + file.string() + " is " + error.message);
    case rt::JsonReadError::Kind::Syntax: break;
    }
    throw rt::FormatException("deployment settings file " + file.string() + " is not valid JSON (byte " +
                              std::to_string(error.byte) + ")");
}

// Being noreturn lets the readers use a value right after its check, with no else branch.
[[noreturn]] void Malformed(const std::string& setting, const std::string& why) {
    throw rt::FormatException("deployment setting '" + setting + "' " + why);
}

// Absent and null both count as not set. The required flag rejects only those two: a present ""
// still passes, so callers that need content must check for it themselves.
std::string Text(const Json& object, const std::string& key, const std::string& where, bool required = false) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        if (required) Malformed(where + key, "is missing");
        return {};
    }
    if (!it->is_string()) Malformed(where + key, "must be a text");
    return it->get<std::string>();
}

// An optional http or https address; "" when absent.
std::string HttpAddress(const Json& document, const std::string& key) {
    std::string address = Text(document, key, "");
    if (!address.empty() && !rt::StartsWith(address, "http://") && !rt::StartsWith(address, "https://"))
        Malformed(key, "must be an http or https address");
    return address;
}

// An optional https address; "" when absent.
std::string HttpsAddress(const Json& document, const std::string& key) {
    std::string address = Text(document, key, "");
    if (!address.empty() && !rt::StartsWith(address, "https://")) Malformed(key, "must be an https address");
    return address;
}

// Keeps "not set" apart from false or 0 by returning nullopt for an absent or null value.
template <class T>
std::optional<T> Optional(const Json& object, const std::string& key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) Malformed(where + key, "must be true or false");
        return it->get<bool>();
    } else {
        // Numbers parsed as floating point are refused here even when whole: 1e20 gives "must be
        // an integer".
        if (!it->is_number_integer()) Malformed(where + key, "must be an integer");
        // The conversion checks the range of T: 18446744073709551615 is an integer in JSON but
        // does not fit an int, so it ends as "is out of range".
        auto value = rt::JsonInteger<T>(*it);
        if (!value) Malformed(where + key, "is out of range");
        return value;
    }
}

// A list of texts; absent or null: empty.
std::vector<std::string> TextList(const Json& document, const char* key) {
    std::vector<std::string> texts;
    auto it = document.find(key);
    if (it == document.end() || it->is_null()) return texts;
    if (!it->is_array()) Malformed(key, "must be a list");
    for (const auto& text : *it) {
        if (!text.is_string()) Malformed(key, "must hold texts");
        texts.push_back(text.get<std::string>());
    }
    return texts;
}

// Stricter than the optional readers: the object must be present, and null fails as "must be an
// object". The result refers into the document, which must outlive it.
const Json& Object(const Json& document, const std::string& key) {
    auto it = document.find(key);
    if (it == document.end()) Malformed(key, "is missing");
    if (!it->is_object()) Malformed(key, "must be an object");
    return *it;
}

// True for an empty text, so callers pair it with a length check or accept "" on purpose.
bool AllOf(const std::string& text, bool (*allowed)(char)) {
    return std::all_of(text.begin(), text.end(), [&](char c) { return allowed(c); });
}

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLowerOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

} // namespace

// Loads while holding the lock, so threads that ask together get one object from one load. If Load
// throws, g_current stays null and the next call tries again. Nothing called from Load may call
// Current or Configure, since the mutex is not recursive.
std::shared_ptr<const DeploymentSettings> DeploymentSettings::Current() {
    std::lock_guard lock(g_mutex);
    if (!g_current) g_current = std::make_shared<const DeploymentSettings>(Load(g_configured.value_or(Sources{})));
    return g_current;
}

// Reads no file itself, so a bad path given here shows up only at the next Current.
void DeploymentSettings::Configure(Sources sources) {
    std::lock_guard lock(g_mutex);
    g_configured = std::move(sources);
    g_current.reset();
}

void DeploymentSettings::ResetForTesting() {
    std::lock_guard lock(g_mutex);
    g_configured.reset();
    g_current.reset();
}

std::filesystem::path DeploymentSettings::FindConfigDirectory() {
    std::error_code ec;
    // A folder named by the environment is returned without looking for the file in it. A wrong
    // name therefore fails in Load and does not fall back to another folder.
    if (auto named = FromEnvironment(kDirectoryVariable); !named.empty()) return named;
    auto dir = ExecutableDir();
    // Tries the executable's folder and up to three parents. For /p/build/bin/app these are
    // /p/build/bin/config, /p/build/config, /p/config and /config.
    for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        auto candidate = dir / "config";
        if (std::filesystem::is_regular_file(candidate / kFileName, ec)) return candidate;
        // The root is its own parent, so without this stop the loop would test the same folder
        // again.
        if (dir == dir.parent_path()) break;
    }
#ifdef TESSARY_SOURCE_DIR
    auto source = std::filesystem::path(TESSARY_SOURCE_DIR) / "config";
    if (std::filesystem::is_regular_file(source / kFileName, ec)) return source;
#endif
    return {};
}

DeploymentSettings DeploymentSettings::Load(const Sources& sources) {
    auto directory = sources.configDirectory.empty() ? FindConfigDirectory() : sources.configDirectory;
    if (directory.empty())
        throw rt::FileNotFoundException(std::string("no config folder with ") + kFileName + " was found", kFileName);
    auto baseFile = directory / kFileName;
    Json document = ReadJsonFile(baseFile);
    // A file named in sources wins over the environment; with neither, the base is used alone.
    auto overrideFile = sources.overrideFile.empty() ? FromEnvironment(kOverrideVariable) : sources.overrideFile;
    if (!overrideFile.empty()) {
        Json patch = ReadJsonFile(overrideFile);
        // A merge patch that is not an object would replace the whole document, so a list or a
        // plain value is refused first.
        if (!patch.is_object())
            throw rt::FormatException("deployment override file " + overrideFile.string() + " must hold an object");
        // A null in the patch removes the member, and a list replaces the base's list as a whole.
        // Removing a required setting this way makes FromJson fail below.
        document.merge_patch(patch);
    }
    DeploymentSettings settings = FromJson(document);
    // Names the base file even when an override changed some of the values.
    settings._sourceFile = baseFile;
    return settings;
}

// Fills a local object and returns it only once every check has passed, so a failure leaves no
// partial settings behind. Unknown keys are ignored.
DeploymentSettings DeploymentSettings::FromJson(const Json& document) {
    if (!document.is_object()) throw rt::FormatException("deployment settings must be an object");
    DeploymentSettings settings;

    settings._signingKey = Text(document, "signingKey", "", true);
    if (settings._signingKey.size() != 18 || !AllOf(settings._signingKey, IsUpper))
        Malformed("signingKey", "must be 18 upper-case ASCII letters");

    settings._unreleased = TextList(document, "unreleasedAppIds");
    settings._walletAppIds = TextList(document, "walletAppIds");
    // Absent, null and "" all keep the default address that the member starts with.
    if (auto site = HttpAddress(document, "siteToCheck"); !site.empty()) settings._siteToCheck = std::move(site);
    settings._passwordRangeServiceUrl = HttpAddress(document, "passwordRangeServiceUrl");
    settings._referralPageUrl = HttpsAddress(document, "referralPageUrl");
    settings._pointsHistoryUrl = HttpsAddress(document, "pointsHistoryUrl");
    settings._pointsHistoryStagingUrl = HttpsAddress(document, "pointsHistoryStagingUrl");

    settings._mainAppPackage = Text(document, "mainAppPackage", "");

    // The ordered JSON type keeps members as the file lists them, which gives Publishers() and
    // Apps() their file order.
    for (const auto& [label, row] : Object(document, "publishers").items()) {
        const std::string where = "publishers." + label + ".";
        if (!row.is_object()) Malformed("publishers." + label, "must be an object");
        settings._publishers.push_back({label, Text(row, "supportUrl", where), Text(row, "termsUrl", where)});
        // The key goes into its own map and not into the PublisherRow, so code that is handed a
        // row does not receive the secret. An empty key is accepted and not stored.
        auto key = Text(row, "maxSdkKey", where);
        if (!key.empty() && (key.size() != 86 || !AllOf(key, IsKeyChar)))
            Malformed(where + "maxSdkKey", "must be 86 letters, digits, '-' or '_'");
        if (!key.empty()) settings._maxKeys[label] = key;
    }

    for (const auto& [bundleId, row] : Object(document, "apps").items()) {
        const std::string where = "apps." + bundleId + ".";
        if (!row.is_object()) Malformed("apps." + bundleId, "must be an object");
        AppRow app;
        app.bundleId = bundleId;
        app.platform = Text(row, "platform", where, true);
        // The spelling must match exactly: "android" or "IOS" fails.
        if (app.platform != "Android" && app.platform != "iOS") Malformed(where + "platform", "must be Android or iOS");
        app.publisher = Text(row, "publisher", where, true);
        app.title = Text(row, "title", where, true);
        app.gameIdString = Text(row, "gameIdString", where);
        app.iosUrlSuffix = Text(row, "iosUrlSuffix", where);
        // Repeats the checks of TextList because that function reports the bare key, while a
        // failure here has to name the app's row as well.
        if (auto hosts = row.find("deepLinkHosts"); hosts != row.end() && !hosts->is_null()) {
            if (!hosts->is_array()) Malformed(where + "deepLinkHosts", "must be a list");
            for (const auto& host : *hosts) {
                if (!host.is_string()) Malformed(where + "deepLinkHosts", "must hold texts");
                app.deepLinkHosts.push_back(host.get<std::string>());
            }
        }
        app.helpCenterUrl = Text(row, "helpCenterUrl", where);
        app.privacyUrl = Text(row, "privacyUrl", where);
        app.storeUrl = Text(row, "storeUrl", where);
        app.hasLevels = Optional<bool>(row, "hasLevels", where);
        app.numLevels = Optional<int>(row, "numLevels", where);
        app.levelOffset = Optional<int>(row, "levelOffset", where);
        app.minRatingLevel = Optional<int>(row, "minRatingLevel", where);
        app.minRatingWins = Optional<int>(row, "minRatingWins", where);
        app.sameGameScene = Optional<bool>(row, "sameGameScene", where);
        auto token = Text(row, "adjustAppToken", where);
        if (!token.empty() && (token.size() != 12 || !AllOf(token, IsLowerOrDigit)))
            Malformed(where + "adjustAppToken", "must be 12 lower-case letters and digits");
        // Kept apart from the AppRow, like the publishers' SDK keys, and reachable only through
        // AdjustAppToken.
        if (!token.empty()) settings._adjustTokens[bundleId] = token;
        settings._apps.push_back(std::move(app));
    }

    // The sign-in providers' settings: optional as a whole.
    if (auto signIn = document.find("signIn"); signIn != document.end() && !signIn->is_null()) {
        if (!signIn->is_object()) Malformed("signIn", "must be an object");
        if (auto ids = signIn->find("googleWebClientIds"); ids != signIn->end() && !ids->is_null()) {
            if (!ids->is_object()) Malformed("signIn.googleWebClientIds", "must be an object");
            // A null id is stored as "", which GoogleWebClientId returns for an unknown
            // environment too, so callers cannot tell the two apart.
            for (const auto& [environment, id] : ids->items())
                settings._googleWebClientIds[environment] = Text(*ids, environment, "signIn.googleWebClientIds.");
        }
        settings._socialAppId = Text(*signIn, "socialAppId", "signIn.");
        // Passes for "", so the id may be left out while other sign-in settings are given.
        if (!AllOf(settings._socialAppId, [](char c) { return c >= '0' && c <= '9'; }))
            Malformed("signIn.socialAppId", "must be digits");
        settings._webSignInHosts = TextList(*signIn, "webSignInHosts");
    }

    if (auto events = document.find("downFunnelEvents"); events != document.end() && !events->is_null()) {
        if (!events->is_object()) Malformed("downFunnelEvents", "must be an object");
        for (const auto& [milestone, rows] : events->items()) {
            const std::string where = "downFunnelEvents." + milestone;
            if (!rows.is_array()) Malformed(where, "must be a list");
            // The reference stays valid while the rows are added, since map elements do not move.
            // A milestone with an empty list still gets an entry.
            auto& tokens = settings._downFunnelTokens[milestone];
            for (const auto& row : rows) {
                if (!row.is_object()) Malformed(where, "must hold objects");
                // Both fields must be present, but an eventToken of "" is accepted, so readers of
                // the rows must expect it.
                tokens.push_back({Text(row, "gameName", where + ".", true), Text(row, "eventToken", where + ".", true)});
            }
        }
    }
    return settings;
}

// Scans the rows in order and returns null for an unknown identifier. The pointer refers into this
// object, so keep the shared pointer from Current alive while using it.
const AppRow* DeploymentSettings::FindApp(const std::string& bundleId) const {
    for (const auto& app : _apps)
        if (app.bundleId == bundleId) return &app;
    return nullptr;
}

const PublisherRow* DeploymentSettings::FindPublisher(const std::string& label) const {
    for (const auto& publisher : _publishers)
        if (publisher.label == label) return &publisher;
    return nullptr;
}

std::string DeploymentSettings::AdjustAppToken(const std::string& bundleId) const {
    auto it = _adjustTokens.find(bundleId);
    return it == _adjustTokens.end() ? std::string() : it->second;
}

std::string DeploymentSettings::GoogleWebClientId(const std::string& environment) const {
    auto it = _googleWebClientIds.find(environment);
    return it == _googleWebClientIds.end() ? std::string() : it->second;
}

// Returns a reference, so an unknown milestone needs an empty list that outlives the call; the
// static one serves them all.
const std::vector<EventTokenRow>& DeploymentSettings::DownFunnelEventTokens(const std::string& milestone) const {
    static const std::vector<EventTokenRow> none;
    auto it = _downFunnelTokens.find(milestone);
    return it == _downFunnelTokens.end() ? none : it->second;
}

std::string DeploymentSettings::MaxSdkKey(const std::string& label) const {
    auto it = _maxKeys.find(label);
    return it == _maxKeys.end() ? std::string() : it->second;
}

} // namespace platform::deployment
