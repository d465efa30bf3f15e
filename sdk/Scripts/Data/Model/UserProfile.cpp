/*
 * Turns the backend's dictionary for a player into a read-only record and compares such records by
 * uid. The reply form of From answers null when there is no dictionary to read and otherwise hands
 * over to the dictionary form, which reports bad data by throwing. That form first picks the
 * nested or the outer dictionary, then checks keys, texts, dates and the flag count, so the first
 * problem in that order decides which exception the caller sees.
 */
#include "sdk/Scripts/Data/Model/UserProfile.h"

#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/Model/RecordHooks.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"

#include <fmt/format.h>

#include <cctype>
#include <functional>
#include <nlohmann/json.hpp>
#include <typeinfo>

namespace VantorSDK::Scripts::Data::Model {

using Json = nlohmann::ordered_json;

namespace {

// scheme ":" rest, the scheme a letter followed by letters, digits, "+", "-" or "."; no blanks.
bool IsAbsoluteAddress(const std::string& text) {
    auto colon = text.find(':');
    // Both a scheme and something after it are needed: "a.png", ":x" and "https:" all fail here.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    // The cast is needed because the cctype functions are undefined for negative char values,
    // which non-ASCII bytes can be.
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    for (char c : text)
        if (std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

UtcDateTime RequiredDate(const Json& data, const char* key) {
    auto text = WireConvert::Text(data, key);
    auto time = text ? WireConvert::TryParseDateTime(*text) : std::nullopt;
    // A missing text and one that is no date end in the same exception. A number never gets this
    // far, as Text already rejects it with a cast error.
    if (!time) throw rt::ArgumentException(std::string("couldn't parse ") + key);
    return *time;
}

} // namespace

std::shared_ptr<const UserProfile> UserProfile::From(const FirebaseScripts::CallableFunctionResult* result) {
    if (!result || !result->Data().is_object()) return nullptr;
    return From(result->Data());
}

std::shared_ptr<const UserProfile> UserProfile::From(const Json& rawData) {
    if (!rawData.is_object()) throw rt::NullReferenceException("UserProfile::From: data is not a dictionary");
    const Json* data = &rawData;
    // From here on data may be null, for a "profile" entry that is null. An entry of another type,
    // such as "x", makes Object throw.
    if (WireConvert::Has(rawData, "profile")) data = WireConvert::Object(rawData, "profile");

    static const std::vector<std::string> keys = {"user_name", "display_name", "avatar_uri", "flag_count",
                                                  "created_at", "user_name_updated_at", "display_name_updated_at"};
    if (!Extensions::DictionaryExtensions::CheckHasKeys(data ? *data : Json(), [](const std::string& missing) {
            RecordHooks::LogError("profile is missing keys: " + missing);
        }, keys))
        throw rt::ArgumentException("could not parse profile from data", "data");

    // Has to come before textOf is used, since that lambda dereferences data unchecked. The key
    // list above leaves "uid" out, so its absence is caught here in any build.
    if (!data || !WireConvert::Has(*data, "uid"))
        throw rt::ArgumentException("could not parse user profile from data", "data");

    // Gives a pointer into rawData rather than a copy, and null both for a missing key and for a
    // value that is not a string.
    auto textOf = [&](const char* key) -> const std::string* {
        const Json* value = WireConvert::Find(*data, key);
        return value && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
    };
    auto profile = std::make_shared<UserProfile>();
    const std::string* uid = textOf("uid");
    if (!uid) throw rt::ArgumentException("uid not valid");
    const std::string* userName = textOf("user_name");
    if (!userName) throw rt::NullReferenceException("userName not valid");
    const std::string* displayName = textOf("display_name");
    if (!displayName) throw rt::NullReferenceException("displayName not valid");
    const std::string* avatarUrl = textOf("avatar_uri");
    if (!avatarUrl) throw rt::NullReferenceException("avatarUrl not valid");

    // "user_status" wins whenever it is a string, even an empty one. "status" is asked only
    // otherwise, and there an empty string counts as missing: "" with "new" gives User, not New.
    const std::string* statusText = textOf("user_status");
    if (!statusText) {
        statusText = textOf("status");
        if (statusText && statusText->empty()) statusText = nullptr;
    }
    if (!statusText) throw rt::NullReferenceException("userStatus not valid");

    // A malformed address is logged but does not stop the read; it is stored as received.
    if (!IsAbsoluteAddress(*avatarUrl)) RecordHooks::LogError("UserProfile: avatar uri '" + *avatarUrl + "' is malformed");

    profile->_uid = *uid;
    profile->_userName = *userName;
    profile->_displayName = *displayName;
    profile->_avatarUrl = *avatarUrl;
    // Names only: a number, or a word that names no status, is an ordinary user.
    auto status = rt::TryParseEnum<UserStatus>(*statusText, true);
    // IsDefined turns away text that parses to a value outside the enum: "7" becomes User, while
    // "2" reads as Banned.
    profile->_status = status && rt::IsDefined(*status) ? *status : UserStatus::User;

    profile->_createdAt = RequiredDate(*data, "created_at");
    profile->_userNameUpdatedAt = RequiredDate(*data, "user_name_updated_at");
    profile->_displayNameUpdatedAt = RequiredDate(*data, "display_name_updated_at");
    // The optional date: a missing or unparseable text leaves it empty, but a value that is not
    // text still throws.
    if (auto registered = WireConvert::Text(*data, "registered_at"))
        profile->_registeredAt = WireConvert::TryParseDateTime(*registered);
    profile->_flagCount = WireConvert::Int(*data, "flag_count");
    return profile;
}

std::string UserProfile::ToString() const {
    return fmt::format("Uid: {}, UserName: {}, DisplayName: {}, Status: {}", _uid, _userName, _displayName,
                       rt::EnumToString(_status));
}

bool UserProfile::UidComparer::operator()(const std::shared_ptr<const UserProfile>& x,
                                          const std::shared_ptr<const UserProfile>& y) const {
    if (x == y) return true;
    if (!x || !y) return false;
    const UserProfile& a = *x;
    const UserProfile& b = *y;
    // typeid on the references compares the dynamic types, so a derived profile never equals a
    // plain one with the same uid.
    return typeid(a) == typeid(b) && a.Uid() == b.Uid();
}

size_t UserProfile::UidComparer::operator()(const std::shared_ptr<const UserProfile>& profile) const {
    // Hashes the uid alone, which keeps equal profiles on equal hashes as an unordered container
    // requires. Null gets 0, matching the equality above, where two nulls are equal.
    return profile ? std::hash<std::string>{}(profile->Uid()) : 0;
}

} // namespace VantorSDK::Scripts::Data::Model
