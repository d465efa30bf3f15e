/*
 * Keeps the signed-in account in one JSON file between runs. Read passes the file through checks
 * of size, JSON form and required fields and gives an account or nothing; Write replaces the file
 * and Clear removes it. File trouble is logged as a warning, so the caller just goes on without a
 * kept sign-in. An empty path makes all three do nothing.
 */
#include "platform/backend/KeptSignIn.h"

#include "engine/AtomicFile.h"
#include "platform/backend/BackendLog.h"
#include "runtime/Json.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace platform::backend {

namespace {
using Json = nlohmann::ordered_json;

// A kept file is a few hundred bytes; anything much larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

// The result says whether the entry is acceptable, not whether it was found. A missing optional
// key gives true and leaves out as it was; a required one must be there and not be empty; a value
// that is not text fails in both cases.
bool TextAt(const Json& object, const char* key, std::string& out, bool required) {
    auto it = object.find(key);
    if (it == object.end()) return !required;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return !required || !out.empty();
}

// One bad field or provider entry refuses the whole file, so a half-filled account is never
// returned.
std::optional<IBackendTransport::Account> FromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    IBackendTransport::Account account;
    if (!TextAt(json, "uid", account.Uid, true) || !TextAt(json, "refreshToken", account.RefreshToken, true) ||
        !TextAt(json, "email", account.Email, false) || !TextAt(json, "displayName", account.DisplayName, false))
        return std::nullopt;
    auto providers = json.find("providers");
    // A file without the list is accepted as an account with no providers; a list of the wrong
    // type is not.
    if (providers == json.end()) return account;
    if (!providers->is_array()) return std::nullopt;
    for (const auto& entry : *providers) {
        IBackendTransport::ProviderRecord record;
        if (!entry.is_object() || !TextAt(entry, "providerId", record.ProviderId, true) ||
            !TextAt(entry, "userId", record.UserId, false) || !TextAt(entry, "email", record.Email, false) ||
            !TextAt(entry, "displayName", record.DisplayName, false))
            return std::nullopt;
        account.Providers.push_back(std::move(record));
    }
    return account;
}
} // namespace

std::optional<KeptSignIn::Account> KeptSignIn::Read() const {
    if (_file.empty()) return std::nullopt;
    std::error_code ec;
    // No file is the ordinary signed-out state and gives no warning.
    if (!std::filesystem::exists(_file, ec)) return std::nullopt;
    auto refuse = [this](const std::string& why) -> std::optional<Account> {
        BackendLog::Warning("FirebaseAuth: the kept sign-in '" + _file.string() + "' " + why +
                            "; starting signed out (it is left as it is)");
        return std::nullopt;
    };
    auto size = std::filesystem::file_size(_file, ec);
    // The error is tested before the size because file_size returns the largest possible number
    // when it fails.
    if (ec) return refuse("cannot be read (" + ec.message() + ")");
    if (size > kMaxFileBytes) return refuse("is too large to be a kept sign-in");
    std::ifstream in(_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open is caught here too, since it leaves the stream in a failed state. An empty
    // file gets past this and is refused as JSON.
    if (!in) return refuse("cannot be read");
    auto json = rt::ParseJson(text.str());
    auto account = json ? FromJson(*json) : std::nullopt;
    if (!account) return refuse("is not a kept sign-in");
    return account;
}

// Uid, refresh token and each provider id should not be empty, or the next Read refuses the file.
void KeptSignIn::Write(const Account& account) const {
    if (_file.empty()) return;
    // Starts as an array so that an account without providers is written as [] and not as null,
    // which FromJson refuses.
    Json providers = Json::array();
    for (const auto& p : account.Providers)
        providers.push_back({{"providerId", p.ProviderId}, {"userId", p.UserId}, {"email", p.Email}, {"displayName", p.DisplayName}});
    Json json{{"uid", account.Uid},
              {"email", account.Email},
              {"displayName", account.DisplayName},
              {"providers", std::move(providers)},
              {"refreshToken", account.RefreshToken}};
    // The temporary it is written through is made for its owner alone, and the rename keeps that.
    if (!engine::WriteFileAtomically(_file, json.dump()))
        BackendLog::Warning("FirebaseAuth: the sign-in could not be kept in '" + _file.string() +
                            "'; the next run starts signed out");
}

void KeptSignIn::Clear() const {
    if (_file.empty()) return;
    std::error_code ec;
    // Removing a file that does not exist sets no error, so Clear can be called repeatedly.
    std::filesystem::remove(_file, ec);
    if (ec)
        BackendLog::Warning("FirebaseAuth: the kept sign-in '" + _file.string() + "' could not be removed (" +
                            ec.message() + ")");
}

} // namespace platform::backend
