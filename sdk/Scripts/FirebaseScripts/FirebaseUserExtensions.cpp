/*
 * Judges user ids by their characters and works out which id, providers and expiry belong to a
 * signed-in user. IsValid is the root: the id checks, the token decoder and the anomaly log go
 * through it, so a change to its rule reaches them together. A token is fetched from the user,
 * split and parsed by GetJwtPayload, and its claims are then read either for the uid or for the
 * expiry. Apart from two constant patterns no state is kept here, but FetchProvidersAsync needs a
 * signed-in FirebaseManager.
 */
#include "sdk/Scripts/FirebaseScripts/FirebaseUserExtensions.h"

#include "engine/Time.h"
#include "platform/backend/FirebaseAuth.h"
#include "runtime/Crypto.h"
#include "runtime/Exceptions.h"
#include "runtime/Json.h"
#include "runtime/Text.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/LogRedaction.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Extensions {

using Data::Model::ProviderInfo;
using FirebaseScripts::FirebaseManager;
using Logging::LogRedaction;
using Logging::ULog;

// Both patterns use "*" and so match the empty text too; IsValid has to deal with an empty id
// before it tries them.
const std::regex FirebaseUserExtensions::AlphaNumericOnlyCheck("^[a-zA-Z0-9]*$");
const std::regex FirebaseUserExtensions::NumericOnlyCheck("^[0-9]*$");

namespace {
// A uid in a line that leaves the device: a malformed one may be somebody's e-mail address.
std::string Shown(const std::string& uid) { return LogRedaction::Redact(uid, true); }
} // namespace

bool FirebaseUserExtensions::HasValidUid(const User& user) { return user && IsValidUserId(user->UserId()); }

bool FirebaseUserExtensions::IsValidUserId(const std::string& uid) {
    bool isNull, badLength, badChars, isNumeric;
    return IsValid(uid, isNull, badLength, badChars, isNumeric);
}

// The flags may hold anything on entry and are all written. The result leaves badLength out: 27
// letters and digits give true with badLength set, so a caller who cares about the length must
// read the flag. badChars and isNumeric can't both be set, since a text of digits alone passes the
// letters-and-digits pattern.
bool FirebaseUserExtensions::IsValid(const std::string& userId, bool& isNull, bool& badLength, bool& badChars,
                                     bool& isNumeric) {
    isNull = badLength = badChars = isNumeric = false;
    // Returns before the patterns run; otherwise an empty id would also be reported as numeric and
    // of wrong length.
    if (userId.empty()) {
        isNull = true;
        return false;
    }
    // Counts UTF-16 units rather than bytes, so a non-ASCII letter such as "é" counts once though
    // it takes two bytes in UTF-8.
    badLength = rt::Utf16Length(userId) != kEXPECTED_UID_LENGTH;
    // regex_match needs the whole text to match, unlike a search where "$" may stop before a line break.
    badChars = !std::regex_match(userId, AlphaNumericOnlyCheck);
    isNumeric = std::regex_match(userId, NumericOnlyCheck);
    return !badChars && !isNumeric;
}

nlohmann::ordered_json FirebaseUserExtensions::GetJwtPayload(const std::string& idToken) {
    if (idToken.empty()) throw rt::ArgumentNullException("idToken");
    auto segments = rt::Split(idToken, '.');
    // Exactly two dots are needed: "a.b" gives two segments and is refused before anything is
    // decoded.
    if (segments.size() != 3) throw rt::ArgumentException("JWT must consist of header, payload, and signature");
    std::string payload = segments[1];
    // Tokens carry base64url without padding, which is put back here up to a multiple of four: 6
    // characters get "==", 7 get "=". A remainder of 1 can't occur in real base64, because one
    // character holds only 6 bits, less than a byte.
    if (payload.size() % 4 == 1) throw rt::FormatException("The JWT payload is not valid base64url text.");
    while (payload.size() % 4 != 0) payload += '=';
    auto bytes = rt::Base64Decode(payload);
    if (!bytes) throw rt::FormatException("The JWT payload is not valid base64url text.");
    rt::JsonReadError error;
    auto claims = rt::ParseJson(*bytes, &error);
    if (!claims) throw rt::FormatException("The JWT payload is not valid JSON: " + error.ToString());
    return std::move(*claims);
}

// Throws what GetJwtPayload throws when the token can't be read; false means it was read but
// neither claim holds a valid uid.
bool FirebaseUserExtensions::DecodeUserIdFromJwt(const std::string& idToken, std::optional<std::string>& userId) {
    // Cleared before decoding, so neither a throw nor a false result leaves the caller with an
    // earlier id.
    userId.reset();
    auto payload = GetJwtPayload(idToken);
    // Gives a claim as text. A missing or null claim and a payload that isn't an object all give
    // nothing; other non-string values give their JSON text, so the number 123 becomes "123" and
    // then fails validation as numeric.
    auto text = [&](const char* key) -> std::optional<std::string> {
        if (!payload.is_object()) return std::nullopt;
        auto entry = payload.find(key);
        if (entry == payload.end() || entry->is_null()) return std::nullopt;
        return entry->is_string() ? entry->get<std::string>() : entry->dump();
    };
    // Both claims are checked before one is chosen, so a bad subject is logged even when "user_id"
    // is good and wins.
    auto claimedUid = text("user_id");
    auto subject = text("sub");
    bool uidValid = IsValidUserId(claimedUid.value_or(""));
    bool subjectValid = IsValidUserId(subject.value_or(""));
    if (!uidValid)
        ULog::LogWarning("UserIdFromUserIdToken: payload contains an invalid uid '" +
                         (claimedUid ? Shown(*claimedUid) : std::string("<null>")) + "'");
    if (!subjectValid)
        ULog::LogWarning("UserIdFromUserIdToken: payload contains an invalid subject '" +
                         (subject ? Shown(*subject) : std::string("<null>")) + "'");
    if (uidValid) {
        userId = *claimedUid;
        return true;
    }
    if (subjectValid) {
        userId = *subject;
        return true;
    }
    return false;
}

rt::Task<std::optional<std::string>> FirebaseUserExtensions::UserIdFromJwtAsync(User user, bool forceRefresh) {
    if (!user) co_return std::nullopt;
    auto tokenTask = user->TokenAsync(forceRefresh);
    // Settle hands back the outcome instead of throwing, which lets a failed fetch fall back to
    // the user's own uid. That fallback is returned as it stands, without passing through
    // IsValidUserId.
    auto token = co_await rt::Settle(tokenTask);
    // Cancellation is told apart first, so that it gets its own line and isn't logged as a
    // failure.
    if (token.IsCanceled()) {
        ULog::LogError("UserIdFromJwtAsync: couldn't fetch token, task was canceled");
        co_return user->UserId();
    }
    if (!token) {
        ULog::Log(token.Failure(), "UserIdFromJwtAsync", false, true);
        ULog::LogError("UserIdFromJwtAsync: failed to decode uid from jwt!");
        co_return user->UserId();
    }
    std::optional<std::string> decoded;
    if (DecodeUserIdFromJwt(token.Value(), decoded)) co_return decoded;
    ULog::LogError("UserIdFromJwtAsync: failed to decode uid from jwt!");
    co_return user->UserId();
}

void FirebaseUserExtensions::LogAnomalies(const User& currentUser, const std::string& source) {
    if (!currentUser) return;
    // This is only diagnostics, so an exception from the user object or the logging ends here and
    // doesn't reach the caller.
    try {
        const std::string uid = currentUser->UserId();
        bool isNull, badLength, badChars, isNumeric;
        // A uid whose only flaw is its length counts as valid and leaves here without a line; the
        // length warning below therefore comes only alongside another flaw.
        if (IsValid(uid, isNull, badLength, badChars, isNumeric)) return;
        ULog::LogWarning(source + ": user appears to have an incorrect uid!");
        if (isNull) {
            ULog::LogWarning(source + ": uid is null or empty");
            return;
        }
        // The masked form is for the log lines alone. The provider comparisons below use the raw
        // uid, since a masked address would no longer equal the provider's.
        const std::string shown = Shown(uid);
        if (badLength) ULog::LogWarning(source + ": uid '" + shown + "' has unexpected length");
        if (badChars) ULog::LogWarning(source + ": uid '" + shown + "' has unexpected characters");
        if (isNumeric) ULog::LogWarning(source + ": uid '" + shown + "' is numeric");
        for (const auto& record : currentUser->ProviderData()) {
            // The account's own entry always carries the uid.
            if (record.ProviderId == "firebase") continue;
            if (record.UserId == uid) {
                ULog::LogError(source + ": uid '" + shown + "' matches uid from provider " + record.ProviderId);
                // One provider with the same uid is enough; later records are skipped. An e-mail
                // match doesn't stop the loop, so several can be logged.
                break;
            }
            if (record.Email == uid)
                ULog::LogError(source + ": uid '" + shown + "' matches provider email " + record.ProviderId);
        }
    } catch (...) {
        ULog::LogError("unexpected exception in LogAnomalies");
    }
}

// Unmet preconditions come back as a task that has already failed, not as a throw. A failed or
// cancelled lookup is different: it is logged and completes successfully with
// ProviderInfo::Invalid(), so callers must check for that value.
rt::Task<ProviderInfo> FirebaseUserExtensions::FetchProvidersAsync(User user) {
    // Checked before the manager's auth client is used below. It asks about the manager's session,
    // not about the user passed in.
    if (!FirebaseManager::IsSignedIn())
        return rt::FromException<ProviderInfo>(rt::InvalidOperationException("user is not signed in, can't fetch providers"));
    std::string email = user ? rt::Trim(user->Email()) : std::string();
    if (email.empty())
        return rt::FromException<ProviderInfo>(rt::InvalidOperationException("user has a null or empty email"));
    auto lookup = FirebaseManager::Instance()->GetAuth()->FetchProvidersForEmailAsync(email);
    // Touches no shared state, so it may finish on whichever thread the lookup completes.
    return lookup.ContinueWith([](rt::Task<std::vector<std::string>> done) {
        // A cancelled task isn't faulted and has no exception to unwrap, so one is made for the
        // log.
        if (!done.IsCompletedSuccessfully()) {
            std::exception_ptr failure = done.IsFaulted() ? done.Exception()->InnerExceptions().front()
                                                          : std::make_exception_ptr(rt::TaskCanceledException());
            ULog::Log(failure, "FetchProvidersAsync", false, true);
            return ProviderInfo::Invalid();
        }
        // Each id only switches a flag on, so order and duplicates don't matter, and an empty list
        // gives four false flags. An unknown id is logged and otherwise ignored.
        bool password = false, google = false, facebook = false, apple = false;
        for (const auto& id : done.GetResult()) {
            if (id == "google.com")
                google = true;
            else if (id == "facebook.com")
                facebook = true;
            else if (id == "apple.com")
                apple = true;
            else if (id == "password")
                password = true;
            else if (id != "firebase")
                ULog::LogError("UDM:FetchProviders: unrecognized provider id '" + id + "'");
        }
        return ProviderInfo(password, google, facebook, apple);
    });
}

// Zero has two meanings: the token has expired, or its "exp" claim is missing or unreadable. Only
// the second logs an error.
rt::Task<std::chrono::milliseconds> FirebaseUserExtensions::GetRemainingIdTokenTime(User user) {
    if (!user) throw rt::InvalidOperationException("must be called with an authenticated user");
    auto tokenTask = user->TokenAsync(false);
    auto token = co_await tokenTask;
    auto payload = GetJwtPayload(token);
    std::string text;
    if (payload.is_object()) {
        // Accepts the expiry as a JSON number or as a string of digits; both end up as text for
        // the one parser below.
        if (auto exp = payload.find("exp"); exp != payload.end())
            text = exp->is_string() ? exp->get<std::string>() : exp->dump();
    }
    long long seconds = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The whole text must be consumed: "1700000000.5" stops at the dot and counts as unreadable,
    // as does a number too large for long long.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        ULog::LogError("failed to parse '" + text + "' to long");
        co_return std::chrono::milliseconds(0);
    }
    // "exp" counts seconds since the Unix epoch. The current time comes from the engine's clock,
    // which tests can set.
    auto expiry = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(expiry - engine::WallClock::UtcNow());
    // A token 5 seconds past its expiry would give -5000 ms; callers get zero instead.
    co_return left.count() > 0 ? left : std::chrono::milliseconds(0);
}

} // namespace VantorSDK::Scripts::Extensions
