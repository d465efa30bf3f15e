#pragma once
// Checks of the backend user's id, the id read from the user's id token, the anomaly log for malformed
// ids, the sign-in providers of the user's e-mail and the time left on the id token.
#include "platform/backend/FirebaseUser.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/FirebaseScripts/ProviderInfo.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <regex>
#include <string>

namespace VantorSDK::Scripts::Extensions {

class FirebaseUserExtensions {
public:
    FirebaseUserExtensions() = delete;

    using User = std::shared_ptr<platform::backend::FirebaseUser>;

    static constexpr size_t kEXPECTED_UID_LENGTH = 28;
    // Both match the whole text: a trailing line break is a character like any other.
    static const std::regex AlphaNumericOnlyCheck; // "^[a-zA-Z0-9]*$"
    static const std::regex NumericOnlyCheck;      // "^[0-9]*$"

    // False for a null user, else whether its uid is valid.
    static bool HasValidUid(const User& user);
    static bool IsValidUserId(const std::string& uid);
    // Valid: not empty, only ASCII letters and digits, not only digits. The length is only reported.
    static bool IsValid(const std::string& userId, bool& isNull, bool& badLength, bool& badChars, bool& isNumeric);

    // The uid the user's id token names ("user_id", else "sub"), or the user's own uid when the token
    // cannot be fetched or names none; nothing for a null user. A token that cannot be decoded fails.
    static rt::Task<std::optional<std::string>> UserIdFromJwtAsync(User user, bool forceRefresh);
    static bool DecodeUserIdFromJwt(const std::string& idToken, std::optional<std::string>& userId);
    // The token's payload: its second segment, base64url-decoded and parsed as JSON.
    static nlohmann::ordered_json GetJwtPayload(const std::string& idToken);

    // Warnings about a malformed uid (nothing for a valid one or a null user). E-mail addresses are
    // masked: these lines go to analytics.
    static void LogAnomalies(const User& currentUser, const std::string& source);
    // Which sign-in methods the signed-in user's e-mail address has.
    static rt::Task<Data::Model::ProviderInfo> FetchProvidersAsync(User user);
    // The time until the user's id token expires; zero once it has.
    static rt::Task<std::chrono::milliseconds> GetRemainingIdTokenTime(User user);
};

} // namespace VantorSDK::Scripts::Extensions

RT_TYPE_NAME(VantorSDK::Scripts::Extensions::FirebaseUserExtensions, "VantorSDK.Scripts.Extensions.FirebaseUserExtensions")
