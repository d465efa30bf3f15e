#include "app/DevelopmentSettings.h"

#include "runtime/Exceptions.h"

#include <cstdlib>
#include <fstream>

namespace app {
namespace {
using Json = nlohmann::ordered_json;

const Json* Find(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string Text(const Json& object, const char* key, const std::string& fallback) {
    const Json* value = Find(object, key);
    if (!value) return fallback;
    if (!value->is_string()) throw rt::FormatException(std::string("development setting '") + key + "' must be a text");
    return value->get<std::string>();
}

double Number(const Json& object, const char* key, double fallback) {
    const Json* value = Find(object, key);
    if (!value) return fallback;
    if (!value->is_number()) throw rt::FormatException(std::string("development setting '") + key + "' must be a number");
    return value->get<double>();
}
bool Flag(const Json& object, const char* key, bool fallback) {
    const Json* value = Find(object, key);
    if (!value) return fallback;
    if (!value->is_boolean()) throw rt::FormatException(std::string("development setting '") + key + "' must be true or false");
    return value->get<bool>();
}
} // namespace

DevelopmentSettings DevelopmentSettings::Load(const std::filesystem::path& configDirectory) {
    DevelopmentSettings settings;
    Json document = Json::object();
    auto file = configDirectory / kFileName;
    if (std::ifstream in(file); in) {
        document = Json::parse(in, nullptr, false);
        if (document.is_discarded() || !document.is_object())
            throw rt::FormatException("development settings '" + file.string() + "' are not a JSON object");
    }
    static const Json empty = Json::object();
    const Json* user = Find(document, "developmentUser");
    settings.email = Text(user ? *user : empty, "email", "");
    settings.password = Text(user ? *user : empty, "password", "");
    if (const char* email = std::getenv("TESSARY_DEV_USER_EMAIL"); email && *email) settings.email = email;
    if (const char* password = std::getenv("TESSARY_DEV_USER_PASSWORD"); password && *password) settings.password = password;

    const Json* backend = Find(document, "backend");
    const Json& rules = backend ? *backend : empty;
    settings.rules.PointsPerLevel = static_cast<int>(Number(rules, "pointsPerLevel", settings.rules.PointsPerLevel));
    settings.rules.PeriodMaximum = static_cast<int>(Number(rules, "periodMaximum", settings.rules.PeriodMaximum));
    settings.rules.PeriodLength = std::chrono::hours(static_cast<int>(Number(rules, "periodHours", 24)));
    settings.rules.Multiplier = Number(rules, "multiplier", settings.rules.Multiplier);
    settings.rules.MaxPartyPower = static_cast<int>(Number(rules, "maxPartyPower", settings.rules.MaxPartyPower));
    settings.rules.MinimumAppVersion = Text(rules, "minimumAppVersion", settings.rules.MinimumAppVersion);

    const Json* device = Find(document, "device");
    settings.physicalDevice = Flag(device ? *device : empty, "physical", settings.physicalDevice);
    return settings;
}

} // namespace app
