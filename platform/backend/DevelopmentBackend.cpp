/*
 * Answers identity operations and callable functions inside the process, with accounts, balances
 * and profiles kept in a DevelopmentStore. Identity operations run through Identity, calls through
 * Handle and Dispatch; both work inside one store transaction and first call Begin, so accounts
 * are read afresh. Dispatch checks the token, signature, time and reuse of a request before it
 * runs the function registered under its name. Those functions take the request data and the
 * caller's uid, refuse by throwing FunctionsException, and Handle turns that into an error reply.
 */
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/UtcText.h"

#include "platform/backend/BackendLog.h"

#include "platform/backend/CallableWire.h"
#include "platform/backend/FunctionsException.h"
#include "platform/backend/RemoteConfigReply.h"
#include "platform/backend/RequestSignature.h"
#include "platform/backend/FirebaseException.h"
#include "runtime/Crypto.h"
#include "runtime/Json.h"
#include "runtime/Text.h"

#include <openssl/rand.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <tuple>

namespace platform::backend {
namespace {

using Json = nlohmann::ordered_json;

std::string RandomKey() {
    unsigned char bytes[32];
    RAND_bytes(bytes, sizeof bytes);
    return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

// Does not return, so the code after a check may rely on it, as RequireSignedIn does when it reads
// *uid.
[[noreturn]] void Refuse(FunctionsErrorCode code, const std::string& message) { throw FunctionsException(code, message); }

// The member names must match those UserFromJson reads. Salt and hash are raw bytes, so they are
// written as Base64: dump would throw on bytes that are not UTF-8.
Json UserToJson(const AuthUserStore::StoredUser& user) {
    Json providers = Json::array();
    for (const auto& p : user.Providers)
        providers.push_back({{"providerId", p.ProviderId}, {"userId", p.UserId}, {"email", p.Email},
                             {"displayName", p.DisplayName}});
    return {{"uid", user.Uid},
            {"email", user.Email},
            {"displayName", user.DisplayName},
            {"providers", providers},
            {"passwordSalt", rt::Base64Encode(user.PasswordSalt)},
            {"passwordHash", rt::Base64Encode(user.PasswordHash)},
            {"disabled", user.Disabled},
            {"validSince", user.ValidSince},
            {"lastSignIn", user.LastSignIn},
            {"extraClaims", user.ExtraClaims}};
}

// An account record of the store; nothing when it is not one.
std::optional<AuthUserStore::StoredUser> UserFromJson(const Json& record) {
    // A member that is missing or not text reads as empty.
    auto text = [&](const char* key) -> std::string {
        auto it = record.find(key);
        return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // A missing time reads as 0, but one that is there and is no integer gives nothing, which
    // makes the whole record unreadable below.
    auto seconds = [&](const char* key) -> std::optional<long long> {
        auto it = record.find(key);
        if (it == record.end()) return 0;
        return rt::JsonInteger<long long>(*it);
    };
    AuthUserStore::StoredUser user;
    user.Uid = text("uid");
    if (user.Uid.empty()) return std::nullopt;
    user.Email = text("email");
    user.DisplayName = text("displayName");
    user.PasswordSalt = rt::Base64Decode(text("passwordSalt")).value_or("");
    user.PasswordHash = rt::Base64Decode(text("passwordHash")).value_or("");
    if (auto it = record.find("disabled"); it != record.end() && it->is_boolean()) user.Disabled = it->get<bool>();
    auto validSince = seconds("validSince");
    auto lastSignIn = seconds("lastSignIn");
    if (!validSince || !lastSignIn) return std::nullopt;
    user.ValidSince = *validSince;
    user.LastSignIn = *lastSignIn;
    if (auto it = record.find("extraClaims"); it != record.end() && it->is_object()) user.ExtraClaims = *it;
    if (auto it = record.find("providers"); it != record.end() && it->is_array()) {
        for (const auto& p : *it) {
            // An entry that is no object is passed over; the rest of the account still loads.
            if (!p.is_object()) continue;
            auto field = [&](const char* key) {
                auto f = p.find(key);
                return f != p.end() && f->is_string() ? f->get<std::string>() : std::string();
            };
            user.Providers.push_back({field("providerId"), field("userId"), field("email"), field("displayName")});
        }
    }
    return user;
}

// "1.10.2" against "1.9": numeric part by part, a missing part counting 0; false for anything unreadable.
bool IsOlderVersion(const std::string& version, const std::string& minimum) {
    auto a = rt::Split(version, '.');
    auto b = rt::Split(minimum, '.');
    // "1.10.2" against "1.9": 1 equals 1, then 10 against 9 decides, so it is not older. "1.9"
    // against "1.9.1": the missing third part counts 0 against 1, so it is older.
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        long x = 0, y = 0;
        try {
            x = i < a.size() ? std::stol(a[i]) : 0;
            y = i < b.size() ? std::stol(b[i]) : 0;
        } catch (...) {
            return false;
        }
        if (x != y) return x < y;
    }
    return false;
}

// 9999-12-31T23:59:59.999Z: the latest time a stored time may name.
constexpr double kLatestTimeMs = 253402300799999.0;

// A time the store keeps as a double, as whole milliseconds; a value out of range is a damaged record.
std::int64_t StoredTimeMs(double ms) {
    // The range is checked before the conversion. NaN fails both comparisons and so counts as out
    // of range as well.
    auto whole = ms >= 0 && ms <= kLatestTimeMs ? rt::IntegerFromDouble<std::int64_t>(std::trunc(ms)) : std::nullopt;
    if (!whole) throw StorageException("a stored time of this account is out of range");
    return *whole;
}

} // namespace

// The empty DataFolder is handled apart because joining an empty path with a file name would give
// a relative path, and the files would land in the working directory.
DevelopmentBackend::DevelopmentBackend(Options options)
    : _options(std::move(options)),
      _store(std::make_unique<DevelopmentStore>(
          _options.DataFolder.empty() ? std::filesystem::path() : _options.DataFolder / kDatabaseFileName,
          _options.BusyTimeout, _options.Deadline)),
      _mailbox(_options.DataFolder.empty() ? std::filesystem::path() : _options.DataFolder / DevelopmentMailbox::kFolderName),
      _users(IdTokenSigner(_options.TokenKey.empty() ? RandomKey() : _options.TokenKey), _options.Auth) {
    // From here on _users looks accounts up through _accounts, which reads them from _store.
    _users.SetAccountSource(&_accounts);

    // Wraps a member function as a registered one. The wrappers hold this, so the backend must
    // stay at its address as long as they can be called.
    auto bind = [this](auto member) {
        return [this, member](const Json& data, const std::optional<std::string>& uid) { return (this->*member)(data, uid); };
    };
    // RewardConfig takes no request data, so bind does not fit it.
    _functions["vantorsdk-userRewardConfig"] = [this](const Json&, const std::optional<std::string>& uid) {
        return RewardConfig(uid);
    };
    _functions["vantorsdk-levelComplete"] = bind(&DevelopmentBackend::LevelComplete);
    _functions["termsAgreement"] = bind(&DevelopmentBackend::TermsAgreement);
    _functions["recordRemoteConfig"] = bind(&DevelopmentBackend::RecordRemoteConfig);
    _functions["vantorsdk-listAvatars"] = bind(&DevelopmentBackend::ListAvatars);
    _functions["vantorsdk-registerProfile"] = bind(&DevelopmentBackend::RegisterProfile);
    _functions["requiresUpgrade"] = bind(&DevelopmentBackend::RequiresUpgrade);
    _functions["startBattle"] = bind(&DevelopmentBackend::StartBattle);
    _functions["endBattle"] = bind(&DevelopmentBackend::EndBattle);
    _functions["cashoutConfig"] = bind(&DevelopmentBackend::CashoutConfig);
    _functions["redeemVantorPoints"] = bind(&DevelopmentBackend::RedeemVantorPoints);
    _functions["handleVerificationCode_V2"] = bind(&DevelopmentBackend::HandleVerificationCode);
    _functions["userNotifiedOfCashout"] = bind(&DevelopmentBackend::UserNotifiedOfCashout);
    _functions["vantorsdk-cancelLightningCashOut"] = bind(&DevelopmentBackend::CancelLightningCashOut);
    _functions["recordFeedback"] = bind(&DevelopmentBackend::RecordFeedback);
    _functions["customAuthToken"] = bind(&DevelopmentBackend::CustomAuthToken);
    _functions["vantorsdk-changeVantorEmail"] = bind(&DevelopmentBackend::ChangeVantorEmail);
    _functions["deleteAccount"] = bind(&DevelopmentBackend::DeleteAccount);
    _functions["handleDeleteVerification"] = bind(&DevelopmentBackend::HandleDeleteVerification);
    _functions["vantorsdk-resolveBuid"] = bind(&DevelopmentBackend::ResolveBuid);
    _functions["vantorsdk-redeemStreakPoints"] = bind(&DevelopmentBackend::RedeemStreakPoints);
    _functions["vantorsdk-questComplete"] = bind(&DevelopmentBackend::QuestComplete);
    _functions["xPromote_V2"] = bind(&DevelopmentBackend::CrossPromotionList);
    _functions["redeemVantorPointsGift"] = bind(&DevelopmentBackend::RedeemGift);
    _functions["applyUniqueMultiplier"] = bind(&DevelopmentBackend::ApplyUniqueMultiplier);
    _functions["vantorsdk-createReferral"] = bind(&DevelopmentBackend::CreateReferral);
    _functions["userFollowed"] = bind(&DevelopmentBackend::UserFollowed);
    _functions["userNotifiedOfFollowReward"] = bind(&DevelopmentBackend::UserNotifiedOfFollowReward);
    _functions["getPolaroid_V3"] = bind(&DevelopmentBackend::PolaroidAdvert);
    // Asked before sign-in too: the ids are the game's, not a player's.
    _functions["getGameAdUnitIdList"] = [this](const Json&, const std::optional<std::string>&) { return AdUnitIdList(); };
}

// Shared by the function of its own and by RewardConfig, so both give the same ids.
Json DevelopmentBackend::AdUnitIdList() const {
    const auto& rules = _options.Rules;
    Json ids = Json::object();
    rt::AppendMember(ids, "rewarded", rules.RewardedAdUnitId);
    rt::AppendMember(ids, "interstitial", rules.InterstitialAdUnitId);
    rt::AppendMember(ids, "banner", rules.BannerAdUnitId);
    return ids;
}

// Gives the caller's uid or ends the call with Unauthenticated; functions that need a player call
// it before they touch the store.
std::string DevelopmentBackend::RequireSignedIn(const std::optional<std::string>& uid) {
    if (!uid) Refuse(FunctionsErrorCode::Unauthenticated, "The function must be called while authenticated.");
    return *uid;
}

int DevelopmentBackend::GameRules::PointsOfOneLevel() const {
    // Rounds to the nearest whole point, halves upwards for positive values: 5 points at 1.5 are
    // 7.5 and give 8.
    return static_cast<int>(std::lround(static_cast<double>(PointsPerLevel) * Multiplier));
}

// Adds a function or replaces the one of that name. A call already running keeps the copy Dispatch
// took, so the change counts from the next call on.
void DevelopmentBackend::SetFunction(const std::string& name, Function function) {
    std::lock_guard lock(_functionsMutex);
    _functions[name] = std::move(function);
}

// Uses the clock from the options when one is set, so a replaced clock governs request windows,
// reward periods and stored times alike.
std::int64_t DevelopmentBackend::NowMs() const {
    auto now = _options.Auth.Now ? _options.Auth.Now() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
}

// Turns a stored record into an account and notes it in _read as the state SaveChanged later
// compares with. _parsed keeps the text and the parsed account by uid, which saves parsing the
// same record at each operation.
std::optional<AuthUserStore::StoredUser> DevelopmentBackend::StoreAccounts::Read(
    std::optional<DevelopmentStore::UserRecord> record) {
    if (!record) return std::nullopt;
    auto parsed = _parsed.find(record->Uid);
    // The kept account counts only while the stored text is the same, so a record that was written
    // anew, by whomever, is parsed again.
    if (parsed == _parsed.end() || parsed->second.first != record->Record) {
        auto json = rt::ParseJson(record->Record);
        auto user = json && json->is_object() ? UserFromJson(*json) : std::nullopt;
        // Throws instead of returning nothing, because nothing means that there is no such
        // account. The uid inside the record must also be the one it is stored under.
        if (!user || user->Uid != record->Uid)
            throw StorageException("the development store '" + _backend._store->File().string() +
                                   "' holds an account record that cannot be read; it was left as it is");
        // A full cache is emptied as a whole, but only for a uid it does not hold yet; replacing
        // an entry does not make it grow.
        if (parsed == _parsed.end() && _parsed.size() >= kParsedKept) _parsed.clear();
        parsed = _parsed.insert_or_assign(record->Uid, std::pair{std::move(record->Record), std::move(*user)}).first;
    }
    const auto& user = parsed->second.second;
    // Kept apart from _parsed: _read holds just what this transaction has loaded, while _parsed
    // lives on across transactions.
    _read.insert_or_assign(user.Uid, user);
    return user;
}

std::optional<AuthUserStore::StoredUser> DevelopmentBackend::StoreAccounts::ByUid(const std::string& uid) {
    return Read(_backend._store->LoadUser(uid));
}

std::optional<AuthUserStore::StoredUser> DevelopmentBackend::StoreAccounts::ByEmail(const std::string& email) {
    return Read(_backend._store->LoadUserByEmail(email));
}

std::optional<AuthUserStore::StoredUser> DevelopmentBackend::StoreAccounts::ByProvider(const std::string& providerId,
                                                                                      const std::string& providerUid) {
    return Read(_backend._store->LoadUserByProvider(providerId, providerUid));
}

std::optional<AuthUserStore::RefreshGrant> DevelopmentBackend::StoreAccounts::FindRefreshToken(const std::string& hash) {
    auto token = _backend._store->LoadRefreshToken(hash);
    if (!token) return std::nullopt;
    return AuthUserStore::RefreshGrant{token->Uid, token->IssuedAt};
}

void DevelopmentBackend::StoreAccounts::SaveRefreshToken(const std::string& hash,
                                                         const AuthUserStore::RefreshGrant& grant) {
    _backend._store->SaveRefreshToken(hash, {grant.Uid, grant.IssuedAt});
}

void DevelopmentBackend::StoreAccounts::DeleteRefreshToken(const std::string& hash) {
    _backend._store->DeleteRefreshToken(hash);
}

// Must come first in each transaction. Accounts left in memory from an earlier one could be out of
// date, and old entries in _read would make SaveChanged compare with the wrong state.
void DevelopmentBackend::StoreAccounts::Begin() {
    _backend._users.ForgetAccounts();
    _read.clear();
}

void DevelopmentBackend::StoreAccounts::SaveChanged() {
    for (const auto& user : _backend._users.ExportUsers()) {
        // An account missing from _read was made in this transaction and is written; one equal to
        // its loaded state is not. An operation that only reads therefore writes no account.
        auto before = _read.find(user.Uid);
        if (before == _read.end() || !(before->second == user))
            _backend._store->SaveUser({user.Uid, user.Email, UserToJson(user).dump()});
    }
}

// Each identity operation reads the accounts, runs and writes back what it changed in one transaction.
// A store that cannot be used is an identity failure that says so, not a network error.
template <class F>
auto DevelopmentBackend::Identity(F&& operation) -> rt::Task<decltype(operation())> {
    using T = decltype(operation());
    // The operation has finished before this returns, so the callers' lambdas may capture their
    // parameters by reference. Whatever is thrown comes back as a failed task and not as an
    // exception from the call itself.
    try {
        // A void operation leaves no value to carry out of the transaction, so it needs a branch
        // of its own.
        if constexpr (std::is_void_v<T>) {
            _store->Transaction([&] {
                _accounts.Begin();
                // If this throws, SaveChanged is skipped and no changed account is written.
                operation();
                _accounts.SaveChanged();
            });
            return rt::CompletedTask();
        } else {
            T result = _store->Transaction([&] {
                _accounts.Begin();
                T value = operation();
                _accounts.SaveChanged();
                return value;
            });
            return rt::FromResult(std::move(result));
        }
    } catch (const StorageException& e) {
        return rt::FromException<T>(
            std::make_exception_ptr(FirebaseException(AuthError::Failure, e.Message(), std::current_exception())));
    } catch (...) {
        return rt::FromException<T>(std::current_exception());
    }
}

rt::Task<IBackendTransport::Account> DevelopmentBackend::SignUp(std::string email, std::string password) {
    return Identity([&] { return _users.SignUp(email, password); });
}
rt::Task<IBackendTransport::Account> DevelopmentBackend::SignInWithCredential(Credential credential) {
    return Identity([&] { return _users.SignInWithCredential(credential); });
}
rt::Task<IBackendTransport::Account> DevelopmentBackend::SignInWithCustomToken(std::string token) {
    return Identity([&] { return _users.SignInWithCustomToken(token); });
}
rt::Task<std::vector<std::string>> DevelopmentBackend::FetchProviders(std::string email) {
    return Identity([&] { return _users.FetchProviders(email); });
}
rt::Task<void> DevelopmentBackend::SendPasswordResetEmail(std::string email) {
    return Identity([&] {
        _users.SendPasswordResetEmail(email);
        DevelopmentMailbox::Mail mail;
        // Addressed as the account holds it, not as the player typed it.
        mail.To = _users.FindUserByEmail(email)->Email;
        mail.Subject = "Reset your Vantor password";
        mail.Body = "Follow the link in this e-mail to choose a new password for your Vantor account.";
        mail.SentAtMs = NowMs();
        _mailbox.Send(std::move(mail));
    });
}
rt::Task<IBackendTransport::Account> DevelopmentBackend::RefreshIdToken(std::string refreshToken) {
    return Identity([&] { return _users.RefreshIdToken(refreshToken); });
}
rt::Task<IBackendTransport::Account> DevelopmentBackend::Lookup(std::string idToken) {
    return Identity([&] { return _users.Lookup(idToken); });
}
rt::Task<IBackendTransport::Account> DevelopmentBackend::Link(std::string idToken, Credential credential) {
    return Identity([&] { return _users.Link(idToken, credential); });
}
rt::Task<IBackendTransport::Account> DevelopmentBackend::Unlink(std::string idToken, std::string providerId) {
    return Identity([&] { return _users.Unlink(idToken, providerId); });
}
rt::Task<IBackendTransport::Account> DevelopmentBackend::Reauthenticate(std::string uid, Credential credential) {
    return Identity([&] { return _users.Reauthenticate(uid, credential); });
}
rt::Task<IBackendTransport::Account> DevelopmentBackend::UpdateEmail(std::string idToken, std::string email) {
    return Identity([&] { return _users.UpdateEmail(idToken, email); });
}

// The task itself succeeds even when the function refuses: the refusal is in the reply's text, as
// it would be over a network.
rt::Task<IBackendTransport::CallableReply> DevelopmentBackend::Call(CallableRequest request) {
    return rt::FromResult(CallableReply{Handle(request)});
}

std::string DevelopmentBackend::Handle(const CallableRequest& request) {
    try {
        // Checked on the raw text, before any of it is parsed.
        if (request.Body.size() > _options.MaxRequestBytes)
            Refuse(FunctionsErrorCode::InvalidArgument,
                   "The request is larger than " + std::to_string(_options.MaxRequestBytes) + " bytes.");
        Json data = CallableWire::DecodeRequest(request.Body);
        // A refusal anywhere in Dispatch is thrown out through the transaction and becomes a reply
        // in the handlers below.
        Json result = _store->Transaction([&] { return Dispatch(request, data); });
        return CallableWire::EncodeResult(result);
    } catch (const FunctionsException& e) {
        return CallableWire::EncodeError(e.ErrorCode(), e.Message(), e.Details());
    } catch (const StorageException& e) {
        return CallableWire::EncodeError(FunctionsErrorCode::Internal, e.Message());
    } catch (const std::exception&) {
        // Other exceptions are answered without their text; only the two kinds above have messages
        // meant for the caller.
        return CallableWire::EncodeError(FunctionsErrorCode::Internal, "INTERNAL");
    }
}

// Inside the call's transaction: who calls, whether the request is theirs, fresh and new, then the function.
Json DevelopmentBackend::Dispatch(const CallableRequest& request, const Json& data) {
    // Comes before the token check, which needs the accounts as the store holds them now. Unlike
    // Identity, nothing here saves changed accounts afterwards: a function that changes one calls
    // SaveChanged itself, as ChangeVantorEmail does.
    _accounts.Begin();
    std::optional<std::string> uid;
    // No token means a caller who is not signed in, and each function decides whether that will
    // do. A token that does not verify is refused, not treated as absent.
    if (request.IdToken) {
        uid = _users.VerifyIdToken(*request.IdToken);
        if (!uid) Refuse(FunctionsErrorCode::Unauthenticated, "The id token is not valid.");
    }
    // A request signed while its player was still signing in carries no uid in its signature but
    // goes out with the new id token; the token alone says who calls.
    bool signedForCaller = VerifySignature(data, uid, _options.SigningKey);
    // Tried only with a uid, since without one the first check already used the form that has
    // none.
    bool signedBeforeSignIn = !signedForCaller && uid && VerifySignature(data, std::nullopt, _options.SigningKey);
    if (!signedForCaller && !signedBeforeSignIn)
        Refuse(FunctionsErrorCode::PermissionDenied, "The request signature is not valid.");

    const std::int64_t now = NowMs();
    // Once sentAt + window has passed, the time check alone refuses a repeat, so that is the time
    // handed to UseSignature along with the signature.
    const std::int64_t window = std::chrono::duration_cast<std::chrono::milliseconds>(_options.RequestWindow).count();
    const std::int64_t sentAt = RequestTimeMs(data);
    // With a window of 60,000 ms, requests from one minute before to one minute after now are
    // accepted, both ends included.
    if (sentAt < now - window || sentAt > now + window)
        Refuse(FunctionsErrorCode::PermissionDenied, "The request time lies outside the accepted window.");

    // Found before the signature is spent, so a call to an unknown name uses nothing up. The
    // function is copied under the lock and run after its release, so a long call does not hold up
    // SetFunction.
    Function function;
    {
        std::lock_guard lock(_functionsMutex);
        auto it = _functions.find(request.FunctionName);
        if (it == _functions.end()) Refuse(FunctionsErrorCode::NotFound, "NOT_FOUND");
        function = it->second;
    }
    // The function name is not signed, so a "sig" is spent per function: calls without data to different
    // functions may share one.
    if (!_store->UseSignature(request.FunctionName, data.find("sig")->get<std::string>(), sentAt + window, now))
        Refuse(FunctionsErrorCode::PermissionDenied, "The request was already accepted.");
    return function(data, uid);
}

// "currenttimeutc": milliseconds since 1970 as the client's number text (or a number).
std::int64_t DevelopmentBackend::RequestTimeMs(const Json& data) const {
    auto it = data.find("currenttimeutc");
    std::optional<double> ms;
    if (it != data.end() && it->is_number()) ms = it->get<double>();
    if (it != data.end() && it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        double value = 0;
        // Read as a double because the client's number text may have a fraction or an exponent.
        // The whole text must be used, so "123x" is refused.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc() && end == text.data() + text.size()) ms = value;
    }
    // A fraction is cut off: 1500.9 becomes 1500. An absent member, unreadable text and a number
    // that fits no 64-bit integer all end in the same refusal.
    auto whole = ms ? rt::IntegerFromDouble<std::int64_t>(std::trunc(*ms)) : std::nullopt;
    if (!whole) Refuse(FunctionsErrorCode::InvalidArgument, "currenttimeutc must be a time in milliseconds");
    return *whole;
}

rt::Task<IBackendTransport::RemoteConfigReply> DevelopmentBackend::FetchRemoteConfig() {
    RemoteConfigReply reply;
    reply.Values = _options.RemoteConfigValues;
    return rt::FromResult(std::move(reply));
}

// Gives the balance as it stands now, with an ended period already reset. Nothing is saved here:
// the reset is worked out again at each reading until a caller such as AwardLevel saves the
// balance.
DevelopmentStore::Balance DevelopmentBackend::BalanceOf(const std::string& uid) {
    const auto period = std::chrono::duration_cast<std::chrono::milliseconds>(_options.Rules.PeriodLength).count();
    const auto now = NowMs();
    // Periods are counted from 1970, the same for all players. With a day of 86,400,000 ms and now
    // at 90,000,000, the period began at 86,400,000. A length of 0 would divide by zero, so the
    // period then starts now.
    const auto periodStart = period > 0 ? now - now % period : now;
    auto stored = _store->LoadBalance(uid);
    // Every account is made with its balance: one missing was taken away behind the store's back.
    if (!stored)
        throw StorageException("the development store '" + _store->File().string() +
                               "' holds an account without its balance; it was left as it is");
    auto balance = *stored;
    // Only an older start resets; if the clock goes back, the counts of the stored period stay.
    // Points and streak points are not bound to the period and are kept.
    if (balance.PeriodStartMs < periodStart) {
        balance.PeriodPoints = 0;
        balance.PeriodLevelsRewarded = 0; // the new period refills the party power
        balance.PeriodStartMs = periodStart;
    }
    SpendStreakTokens(balance);
    return balance;
}

std::int64_t DevelopmentBackend::PartyPowerLeft(const DevelopmentStore::Balance& balance) const {
    // Held at 0 because the rule may be lower than what was already used: a maximum of 10 after 12
    // rewarded levels would give -2.
    return std::max<std::int64_t>(0, _options.Rules.MaxPartyPower - balance.PeriodLevelsRewarded);
}

bool DevelopmentBackend::EarnedPeriodMax(const DevelopmentStore::Balance& balance) const {
    // Either limit ends the earning: the points of the period or its party power.
    return balance.PeriodPoints >= _options.Rules.PeriodMaximum || PartyPowerLeft(balance) == 0;
}

Json DevelopmentBackend::RewardConfig(const std::optional<std::string>& uid) {
    const auto& rules = _options.Rules;
    const auto period = std::chrono::duration_cast<std::chrono::milliseconds>(rules.PeriodLength).count();
    DevelopmentStore::Balance balance;
    std::optional<DevelopmentStore::Terms> terms;
    Json messageCenter = Json::object();
    bool unread = false;
    if (uid) {
        balance = BalanceOf(*uid);
        terms = _store->LoadTerms(*uid);
        std::tie(messageCenter, unread) = NotificationCenterOf(*uid);
    } else {
        const auto now = NowMs();
        // Without a caller the balance stays at zeros, but the period is still worked out so that
        // the reset times below are real ones.
        balance.PeriodStartMs = period > 0 ? now - now % period : now;
    }
    const auto nextReset = balance.PeriodStartMs + period;
    // The clock is read again here and may have passed the reset since the balance was read; the
    // client then gets 0 and not a negative time.
    const auto untilReset = std::max<std::int64_t>(0, nextReset - NowMs());
    const auto multiplier = MultiplierOf(uid);
    Json config = Json::object();
    // An ordered object is a vector of pairs, so reserving room keeps it from moving the members
    // as it grows.
    config.get_ref<Json::object_t&>().reserve(32);
    auto put = [&config](const char* name, Json value) { rt::AppendMember(config, name, std::move(value)); };
    // Set to 0 by hand without a caller, since the untouched balance would otherwise show full
    // party power to someone who cannot earn.
    put("partyPower", uid ? PartyPowerLeft(balance) : 0);
    put("nextReward", rules.PointsPerLevel);
    put("maxPartyPower", rules.MaxPartyPower);
    put("hasEarnedMaxLoyaltyPoints", uid ? EarnedPeriodMax(balance) : balance.PeriodPoints >= rules.PeriodMaximum);
    put("lastRewardPeriodResetAt", balance.PeriodStartMs);
    put("nextRewardPeriodResetAt", nextReset);
    put("surveysEnabled", false);
    put("multiplier", multiplier.first);
    put("multiplierExpiresAt", multiplier.second);
    put("vantorPoints", balance.Points);
    put("vantorPointsBTCValue", rt::Format("{:.8f}", static_cast<double>(balance.Points) * rules.BtcPerPoint));
    // 1234 points at 0.001 dollars each are 1.234 and read "$1.23". The balance itself stays a
    // whole number of points; these two texts are derived from it at each call.
    put("vantorPointsUSDValue", rt::Format("${:.2f}", static_cast<double>(balance.Points) * rules.UsdPerPoint));
    // Zero and an empty version tell the client that no terms have been agreed to. A damaged
    // stored time fails the whole call.
    put("termsAgreedAt", terms ? StoredTimeMs(terms->AgreedAtMs) : 0);
    put("termsVersion", terms ? terms->Version : std::string());
    put("isRatingAvailable", uid.has_value() && rules.RatingAvailable);
    put("followNetwork", "");
    put("followVantorReward", 0);
    put("notifyRewardFollowNetwork", "");
    put("notifyRewardFollowVantorReward", 0);
    put("creatorPoints", 0);
    // Whole seconds, rounded down: 1,999 ms give 1.
    put("timeUntilNextRewardSeconds", untilReset / 1000);
    put("timeUntilNextAdSeconds", 0);
    put("adUnitIdList", AdUnitIdList());
    put("notificationCenter", std::move(messageCenter));
    put("newMessages", unread);
    // Null both without a caller and for a player who has not registered a profile.
    put("profile", uid ? ProfileOf(*uid) : Json());
    put("questConfig", QuestConfigOf(uid));
    put("streakConfig", StreakConfigOf(balance));
    if (uid) AddFollowKeys(config, *uid);
    return config;
}

Json DevelopmentBackend::LevelComplete(const Json& data, const std::optional<std::string>& uid) {
    std::string caller = RequireSignedIn(uid);
    const auto& rules = _options.Rules;
    // A level pays with the caller's multiplier: an activated unique one until its end, else the game's.
    const double multiplier = MultiplierOf(caller).first;
    // Rounded like PointsOfOneLevel, but with the caller's multiplier in place of the game's.
    int points = static_cast<int>(std::lround(static_cast<double>(rules.PointsPerLevel) * multiplier));
    // The battle form names its own points, at most the bound per call; the period maximum applies all the same.
    if (auto earned = data.find("earnedVantorPoints"); earned != data.end()) {
        // Without a configured bound a battle may name at most what a plain level would pay this
        // caller.
        const int bound = rules.MaxEarnedPointsPerCall.value_or(points);
        // A number written as 5.0 is refused although it is whole: only JSON integers count.
        auto named = earned->is_number_integer() ? rt::JsonInteger<int>(*earned) : std::nullopt;
        if (!named || *named < 0 || *named > bound)
            Refuse(FunctionsErrorCode::InvalidArgument,
                   "earnedVantorPoints must be a whole number of points from 0 to " + std::to_string(bound));
        // Takes the place of the computed points, also when it is 0.
        points = *named;
    }
    return AwardLevel(caller, points);
}

// Read, added and written back inside the call's transaction: no other call (or process) comes between.
Json DevelopmentBackend::AwardLevel(const std::string& caller, int points) {
    const auto& rules = _options.Rules;
    // What is left of the period limits the award: with a maximum of 100 and 95 earned, a level of
    // 10 points pays 5. A maximum lowered below what was earned gives a negative rest, which
    // becomes 0. The points must not be negative, or std::clamp has no valid range.
    auto balance = BalanceOf(caller);
    // Each rewarded level of a period uses one party power; with none left a level earns nothing.
    int awarded = PartyPowerLeft(balance) > 0
                      ? static_cast<int>(std::clamp<std::int64_t>(rules.PeriodMaximum - balance.PeriodPoints, 0, points))
                      : 0;
    // The client reads the balance as a 32-bit number: a full balance takes no more.
    const std::int64_t room = DevelopmentStore::kMaxCount - balance.Points;
    if (awarded > room) {
        BackendLog::Warning("the balance of " + caller + " is full at " + std::to_string(DevelopmentStore::kMaxCount) +
                            " points: " + std::to_string(awarded - room) + " points were not added");
        awarded = static_cast<int>(room);
    }
    // Counters stop at kMaxCount instead of running past it.
    auto addOne = [](std::int64_t count) { return std::min(count + 1, DevelopmentStore::kMaxCount); };
    balance.Points += awarded;
    // Counts what was really paid, after both limits, so points lost to a full balance do not use
    // up the period.
    balance.PeriodPoints += awarded;
    balance.LevelsCompleted = addOne(balance.LevelsCompleted);
    // A paid level earns streak points with the bonus of the tier it was played in, then its token.
    std::int64_t streakPoints = 0;
    if (awarded > 0) {
        // Worked out before this level's token is added below, and cut to the room left under
        // kMaxCount.
        streakPoints = std::min(StreakPointsOfLevel(balance), DevelopmentStore::kMaxCount - balance.StreakPoints);
        balance.StreakPoints += streakPoints;
        // Only a paid level uses party power.
        balance.PeriodLevelsRewarded = addOne(balance.PeriodLevelsRewarded);
    }
    // Outside the condition above: a level that paid nothing still adds a token.
    balance.StreakTokens = addOne(balance.StreakTokens);
    // Taken after the counts have changed, so the level that uses the last party power already
    // reports the maximum.
    const bool periodMax = EarnedPeriodMax(balance);
    // Must come before RewardConfig, which loads the balance from the store again; otherwise the
    // reply would show the state before this level.
    _store->SaveBalance(caller, balance);
    AdvancePlayQuests(caller);
    Json reply = RewardConfig(caller);
    reply["pointsAwarded"] = awarded;
    reply["hasEarnedPeriodMax"] = periodMax;
    // Nothing paid gives 0, 1 to 19 points give 1, 20 to 99 give 2, and 100 or more give 3.
    reply["celebrationLevel"] = awarded == 0 ? 0 : awarded < 20 ? 1 : awarded < 100 ? 2 : 3;
    reply["streakPointsAwarded"] = streakPoints;
    return reply;
}

Json DevelopmentBackend::TermsAgreement(const Json& data, const std::optional<std::string>& uid) {
    std::string caller = RequireSignedIn(uid);
    auto at = data.find("termsAgreedAt");
    auto version = data.find("termsAgreedVersion");
    if (at == data.end() || !at->is_number() || version == data.end() || !version->is_string())
        Refuse(FunctionsErrorCode::InvalidArgument, "termsAgreedAt and termsAgreedVersion are required");
    const double agreedAt = at->get<double>();
    // The same limits StoredTimeMs applies on reading, so a time accepted here cannot make a later
    // RewardConfig fail.
    if (!(agreedAt >= 0 && agreedAt <= kLatestTimeMs))
        Refuse(FunctionsErrorCode::InvalidArgument, "termsAgreedAt must be a time in milliseconds");
    _store->SaveTerms(caller, {agreedAt, version->get<std::string>()});
    return {{"success", true}};
}

Json DevelopmentBackend::RecordRemoteConfig(const Json& data, const std::optional<std::string>& uid) {
    std::string caller = RequireSignedIn(uid);
    auto values = data.find("remoteConfig");
    if (values == data.end() || !values->is_object())
        Refuse(FunctionsErrorCode::InvalidArgument, "remoteConfig must be a map of texts");
    _store->SaveRemoteConfigReport(caller, *values);
    return {{"success", true}};
}

std::vector<DevelopmentBackend::Avatar> DevelopmentBackend::AvatarCatalogue() const {
    // Configured avatars replace the built-in ones; the two are not mixed.
    if (!_options.Avatars.empty()) return _options.Avatars;
    // Without served pictures: two categories of three at addresses that lead nowhere.
    std::vector<Avatar> avatars;
    for (const char* name : {"Animals", "Shapes"})
        for (int i = 1; i <= 3; ++i) {
            std::string id = rt::ToLowerInvariant(name) + std::to_string(i);
            // The hash is made from the id, such as "animals1", so it is the same in each run and
            // stored profiles keep pointing at their avatar.
            avatars.push_back({name, rt::ToHex(rt::Sha256(id), false), "https://avatars.tessary.invalid/" + id + ".png"});
        }
    return avatars;
}

// Groups the catalogue by category, in the order in which the categories first appear. The sort
// number runs on across them: the built-in Animals get 1 to 3 and the Shapes 4 to 6.
Json DevelopmentBackend::ListAvatars(const Json&, const std::optional<std::string>&) {
    Json categories = Json::array();
    int sort = 0;
    for (const auto& avatar : AvatarCatalogue()) {
        auto category = std::find_if(categories.begin(), categories.end(),
                                     [&](const Json& c) { return c["category"] == avatar.Category; });
        if (category == categories.end()) {
            categories.push_back({{"category", avatar.Category}, {"avatars", Json::array()}});
            // Fetched again because push_back may move the array and leave older iterators
            // invalid.
            category = categories.end() - 1;
        }
        (*category)["avatars"].push_back({{"hash", avatar.Hash}, {"url", avatar.Url}, {"sort", ++sort}});
    }
    return {{"categories", categories}};
}

namespace {

// 3 to 20 ASCII letters, digits, "_" or ".": the names' index folds ASCII case only, so a name of other
// letters could not be kept unique without regard to case.
bool IsValidUserName(const std::string& name) {
    // The size counts bytes, which equals characters here because the check below lets only ASCII
    // through.
    if (name.size() < 3 || name.size() > 20) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    });
}

// 1 to 30 UTF-16 code units, none of them a control character (C0, DEL or C1).
bool IsValidDisplayName(const std::string& name) {
    // Not the byte count: "é" is two bytes but one unit, while an emoji beyond the basic plane is
    // two units, so 15 of those fill the limit.
    const auto units = rt::Utf16Length(name);
    if (units < 1 || units > 30) return false;
    for (size_t pos = 0; pos < name.size();) {
        // DecodeUtf8 moves pos on, so the loop has no step of its own. Whole characters are needed
        // because a C1 control takes two bytes in UTF-8.
        const char32_t c = rt::DecodeUtf8(name, pos);
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return false;
    }
    return true;
}

// Points into data without copying, so the result must not outlive it. Null means missing or not
// text, which keeps that apart from an empty text.
const std::string* TextAt(const Json& data, const char* key) {
    auto it = data.is_object() ? data.find(key) : data.end();
    return it != data.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

} // namespace

Json DevelopmentBackend::ProfileOf(const std::string& uid) {
    auto profile = _store->LoadProfile(uid);
    // The null goes into the reply as it is and stands for a player without a profile.
    if (!profile) return nullptr;
    // The address is the catalogue's of this run (the media host's port changes); a hash the catalogue
    // no longer holds has none.
    std::string address;
    for (const auto& avatar : AvatarCatalogue())
        if (avatar.Hash == profile->AvatarHash) address = avatar.Url;
    return {
        {"uid", uid},
        {"user_name", profile->UserName},
        {"display_name", profile->DisplayName},
        {"avatar_uri", address},
        {"user_status", "User"},
        {"flag_count", 0},
        {"created_at", IsoUtc(profile->CreatedAtMs)},
        {"user_name_updated_at", IsoUtc(profile->UserNameUpdatedAtMs)},
        {"display_name_updated_at", IsoUtc(profile->DisplayNameUpdatedAtMs)},
        {"registered_at", IsoUtc(profile->CreatedAtMs)},
    };
}

// Names are checked as sent (the app trims them); a rejected name is an answer, a foreign avatar a bad call.
Json DevelopmentBackend::RegisterProfile(const Json& data, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    const std::string* userName = TextAt(data, "user_name");
    // All checks come before anything is written, so a rejected registration changes nothing. With
    // several bad fields the first one checked names the error.
    if (!userName || !IsValidUserName(*userName)) return {{"error_code", "INVALID_USERNAME"}};
    const std::string* displayName = TextAt(data, "display_name");
    if (!displayName || !IsValidDisplayName(*displayName)) return {{"error_code", "INVALID_DISPLAY_NAME"}};
    const std::string* avatarHash = TextAt(data, "avatar_hash");
    // Kept in a variable because AvatarCatalogue returns a new vector at each call, and begin and
    // end must belong to the same one.
    const auto catalogue = AvatarCatalogue();
    if (!avatarHash || std::none_of(catalogue.begin(), catalogue.end(),
                                    [&](const Avatar& avatar) { return avatar.Hash == *avatarHash; }))
        Refuse(FunctionsErrorCode::InvalidArgument, "avatar_hash must name an avatar of the catalogue");
    // The caller's own name is not taken, so a player can change just the avatar or the display
    // name by sending the same user name again.
    if (auto owner = _store->ProfileOwner(*userName); owner && *owner != caller) return {{"error_code", "USERNAME_TAKEN"}};

    const std::int64_t now = NowMs();
    // A first registration starts with all three times at now; a later one keeps its creation
    // time.
    auto profile = _store->LoadProfile(caller).value_or(DevelopmentStore::Profile{{}, {}, {}, now, now, now});
    // Compared before the new names are stored below, or no change would be seen. A name sent
    // again unchanged keeps its old time.
    if (profile.UserName != *userName) profile.UserNameUpdatedAtMs = now;
    if (profile.DisplayName != *displayName) profile.DisplayNameUpdatedAtMs = now;
    profile.UserName = *userName;
    profile.DisplayName = *displayName;
    profile.AvatarHash = *avatarHash;
    _store->SaveProfile(caller, profile);
    // Read back from the store, so the reply has the same form as the profile in RewardConfig,
    // with the avatar's address in place of its hash.
    return {{"profile", ProfileOf(caller)}};
}

Json DevelopmentBackend::RequiresUpgrade(const Json& data, const std::optional<std::string>&) {
    auto version = data.find("appVersion");
    if (version == data.end() || !version->is_string())
        Refuse(FunctionsErrorCode::InvalidArgument, "appVersion is required");
    // Works without sign-in. A version whose parts cannot be read counts as not older, so no
    // upgrade is demanded for it.
    return {{"requiresUpgrade", IsOlderVersion(version->get<std::string>(), _options.Rules.MinimumAppVersion)}};
}

// A custom sign-in token for the caller only: a token names whom it signs in, so another uid is refused.
Json DevelopmentBackend::CustomAuthToken(const Json& data, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    // A missing uid, one that is not text and another player's uid all get the same refusal.
    auto named = data.is_object() ? data.find("uid") : data.end();
    if (!data.is_object() || named == data.end() || !named->is_string() || named->get<std::string>() != caller)
        Refuse(FunctionsErrorCode::PermissionDenied, "A custom token is made only for the signed-in caller.");
    return Json{{"token", _users.CreateCustomToken(caller)}};
}

} // namespace platform::backend
