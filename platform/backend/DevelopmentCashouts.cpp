// Cash-outs of the development backend. A cash-out spends the caller's whole balance, from
// MinCashoutPoints upwards, through one of the offered platforms and currencies, to an e-mail address.
// The first cash-out to an address is held and a six-digit code mailed there ("cashoutEmailVerification",
// or "cashoutEmailConfirmation" when the player cashed out to another address before); typing it
// ("handleVerificationCode_V2") creates the held cash-out. The points leave in the transaction that
// writes the pending record and consumes the held request, so a replayed request (refused by the
// signature rule) or a second confirmation spends nothing. A cash-out is pending for
// CashoutProcessingTime of the backend's clock and processed from then on; the next one is allowed
// CashoutCooldown after it. Addresses and codes reach only the store and the mailbox, never a log line.
// A Lightning cash-out names a whitelisted wallet and gets a fresh one-time withdrawal link (a bearer
// payout, kept like an address); while it is pending the player may cancel it for a refund.
#include "platform/backend/DevelopmentBackend.h"

#include "platform/backend/FunctionsException.h"
#include "runtime/Bech32.h"
#include "runtime/Json.h"
#include "runtime/Text.h"

#include <algorithm>
#include <cmath>

namespace platform::backend {
namespace {

using Json = nlohmann::ordered_json;
using Rules = DevelopmentBackend::GameRules;

constexpr const char* kCashoutPurpose = "cashout";
// The longest survey comment kept, in bytes.
constexpr std::size_t kMaxFeedbackBytes = 4096;

const std::string* Text(const Json& data, const char* key) {
    auto it = data.is_object() ? data.find(key) : data.end();
    return it != data.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

bool SameText(const std::string& a, const std::string& b) { return rt::ToLowerInvariant(a) == rt::ToLowerInvariant(b); }

const Rules::CashoutPlatform* FindPlatform(const Rules& rules, const std::string& name) {
    for (const auto& platform : rules.CashoutPlatforms)
        if (SameText(platform.Name, name)) return &platform;
    return nullptr;
}

const Rules::CashoutCurrency* FindCurrency(const Rules& rules, const std::string& key) {
    for (const auto& currency : rules.CashoutCurrencies)
        if (currency.Key == key) return &currency;
    return nullptr;
}

// The currency of the platform that the request names by its symbol.
const Rules::CashoutCurrency* PlatformCurrency(const Rules& rules, const Rules::CashoutPlatform& platform,
                                               const std::string& symbol) {
    for (const auto& key : platform.Currencies)
        if (const auto* currency = FindCurrency(rules, key); currency && SameText(currency->Symbol, symbol)) return currency;
    return nullptr;
}

bool IsLightning(const Rules::CashoutPlatform& platform) { return SameText(platform.Name, Rules::kLightningPlatform); }

bool IsWhitelisted(const Rules& rules, const std::string& walletId) {
    return std::any_of(rules.LightningWalletWhitelist.begin(), rules.LightningWalletWhitelist.end(),
                       [&](const auto& wallet) { return wallet.Id == walletId; });
}

// A created cash-out's answer; a Lightning one carries its withdrawal link.
Json Created(const std::string& email, const std::string& lnurl) {
    Json reply = {{"action", "cashoutCreated"}, {"verifyEmail", email}};
    if (!lnurl.empty()) reply["lnurl"] = lnurl;
    return reply;
}

Json Action(const char* action, const std::string& verifyEmail = {}) {
    return Json{{"action", action}, {"verifyEmail", verifyEmail}};
}

std::string Amount(double value, int decimals) { return rt::Format("{:.{}f}", value, std::clamp(decimals, 0, 12)); }

} // namespace

Json DevelopmentBackend::CashoutConfig(const Json&, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    const auto& rules = _options.Rules;
    const auto refusal = CashoutRefusal(caller);
    const bool tooSoon = refusal && *refusal == "tooSoon";
    const auto last = _store->LoadLastCashout(caller);
    const std::int64_t cooldown = std::chrono::duration_cast<std::chrono::milliseconds>(rules.CashoutCooldown).count();
    const std::int64_t nextAt = last ? last->CreatedAtMs + cooldown : 0;

    Json platforms = Json::object();
    for (const auto& platform : rules.CashoutPlatforms)
        platforms[rt::ToLowerInvariant(platform.Name)] = {{"name", platform.Name}, {"currencies", platform.Currencies}};
    Json currencies = Json::object();
    for (const auto& currency : rules.CashoutCurrencies)
        currencies[currency.Key] = {{"name", currency.Name}, {"symbol", currency.Symbol}};
    Json emails = Json::object();
    for (const auto& [platform, email] : _store->LoadLastCashoutEmails(caller)) emails[rt::ToLowerInvariant(platform)] = email;
    Json whiteList = Json::object();
    for (const auto& wallet : rules.LightningWalletWhitelist) whiteList[wallet.Id] = {{"recommended", wallet.Recommended}};
    Json lastCashout = Json::object();
    if (last) {
        const bool processed = NowMs() >= last->ProcessedAtMs;
        lastCashout = {{"cashoutId", last->Id},
                       {"cashoutEmail", last->Email},
                       {"status", processed ? "PROCESSED" : last->Lnurl.empty() ? "PENDING" : "PENDING_LIGHTNING"},
                       {"amountBtc", last->AmountBtc},
                       {"fundsSentAt", std::to_string(last->ProcessedAtMs)},
                       {"userInAppNotified", last->Notified},
                       {"cryptoName", last->CryptoName},
                       {"cryptoSymbol", last->CryptoSymbol},
                       {"cryptoAmount", last->CryptoAmount},
                       {"transferVia", last->Platform},
                       {"lnurl", processed ? std::string() : last->Lnurl},
                       {"walletId", last->WalletId},
                       {"nextCashoutAvailableAt", nextAt}};
    }
    // The rates go out as doubles whatever their value: the client refuses a whole number there.
    return {
        {"isCashoutAvailable", !refusal},
        {"nextCashoutAvailableAt", nextAt},
        {"unavailableCashoutCode", tooSoon ? "TOO_SOON" : refusal ? "BELOW_MINIMUM_POINTS" : "NONE"},
        {"minRequiredPoints", rules.MinCashoutPoints},
        {"exchangeRate", static_cast<double>(rules.UsdPerPoint)},
        {"bitcoinExchangeRate", static_cast<double>(rules.BtcPerPoint)},
        {"currencies", currencies},
        {"platforms", platforms},
        {"lastCashoutEmails", emails},
        {"lightningWalletRecs", Json::object()},
        {"lightningWalletWhitelist", whiteList},
        {"pendingReviewMessage", ""},
        {"lastCashout", lastCashout},
    };
}

std::optional<std::string> DevelopmentBackend::CashoutRefusal(const std::string& uid) {
    const auto& rules = _options.Rules;
    if (auto last = _store->LoadLastCashout(uid)) {
        const std::int64_t cooldown = std::chrono::duration_cast<std::chrono::milliseconds>(rules.CashoutCooldown).count();
        const std::int64_t now = NowMs();
        if (now < last->CreatedAtMs + cooldown || now < last->ProcessedAtMs) return "tooSoon";
    }
    const auto balance = BalanceOf(uid);
    if (balance.Points < rules.MinCashoutPoints || balance.Points <= 0) return "belowMinimumPoints";
    return std::nullopt;
}

std::string DevelopmentBackend::CreateCashout(const std::string& uid, const std::string& email,
                                              const GameRules::CashoutPlatform& platform,
                                              const GameRules::CashoutCurrency& currency, const std::string& walletId) {
    const auto& rules = _options.Rules;
    auto balance = BalanceOf(uid);
    DevelopmentStore::Cashout cashout;
    cashout.Id = RandomId("a cash-out id");
    cashout.Email = email;
    cashout.Platform = platform.Name;
    cashout.CryptoName = currency.Name;
    cashout.CryptoSymbol = currency.Symbol;
    cashout.Points = balance.Points;
    cashout.CryptoAmount = Amount(static_cast<double>(balance.Points) * currency.PerPoint, currency.Decimals);
    cashout.AmountBtc = Amount(static_cast<double>(balance.Points) * rules.BtcPerPoint, 8);
    cashout.CreatedAtMs = NowMs();
    cashout.ProcessedAtMs =
        cashout.CreatedAtMs + std::chrono::duration_cast<std::chrono::milliseconds>(rules.CashoutProcessingTime).count();
    if (IsLightning(platform)) {
        // A one-time withdrawal address on this host; the link is a bearer payout and is never logged.
        cashout.WalletId = walletId;
        cashout.Lnurl = rt::Bech32::EncodeBytes("lnurl", "https://127.0.0.1/lnurlw/" + RandomId("a withdrawal key"), true);
    }
    balance.Points = 0;
    _store->SaveBalance(uid, balance);
    _store->InsertCashout(uid, cashout);
    return cashout.Lnurl;
}

Json DevelopmentBackend::CancelLightningCashOut(const Json&, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    const auto last = _store->LoadLastCashout(caller);
    if (!last || last->Lnurl.empty() || NowMs() >= last->ProcessedAtMs || !_store->DeleteCashout(caller, last->Id))
        return {{"status", "FAILED"}};
    auto balance = BalanceOf(caller);
    balance.Points = std::min(balance.Points + last->Points, DevelopmentStore::kMaxCount);
    _store->SaveBalance(caller, balance);
    return {{"status", "SUCCESS"}, {"refundedPoints", std::to_string(last->Points)}};
}

Json DevelopmentBackend::RedeemVantorPoints(const Json& data, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    const auto& rules = _options.Rules;
    const std::string* via = Text(data, "transferVia");
    const std::string* symbol = Text(data, "currency");
    const auto* platform = via ? FindPlatform(rules, *via) : nullptr;
    const auto* currency = platform && symbol ? PlatformCurrency(rules, *platform, *symbol) : nullptr;
    if (!currency) return Action("unavailable");
    const std::string* wallet = Text(data, "walletId");
    const std::string walletId = IsLightning(*platform) && wallet ? *wallet : std::string();
    if (IsLightning(*platform) && !IsWhitelisted(rules, walletId)) return Action("unavailable");
    if (auto refusal = CashoutRefusal(caller)) return Action(refusal->c_str());
    const std::string* typed = Text(data, "email");
    const std::string email = typed ? rt::ToLowerInvariant(*typed) : std::string();
    if (!AuthUserStore::IsValidEmail(email)) return Action("invalidEmail");

    if (!_store->HasCashedOutTo(caller, email)) {
        const bool cashedOutBefore = _store->LoadLastCashout(caller).has_value();
        _store->SaveHeldCashout(caller, {email, platform->Name, currency->Key, NowMs(), walletId});
        IssueCode(caller, kCashoutPurpose, 0, email, email, "Confirm your Vantor cash out");
        return Action(cashedOutBefore ? "cashoutEmailConfirmation" : "cashoutEmailVerification", email);
    }
    return Created(email, CreateCashout(caller, email, *platform, *currency, walletId));
}

Json DevelopmentBackend::HandleVerificationCode(const Json& data, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    const auto held = _store->LoadHeldCashout(caller);
    // A second confirmation finds the request gone: nothing is paid twice.
    if (!held) return Action("internalError");
    DevelopmentStore::EmailCode pending;
    switch (CheckCode(caller, kCashoutPurpose, data, pending)) {
    case CodeCheck::Exhausted:
        _store->DeleteHeldCashout(caller);
        return Action("retriesExhausted", held->Email);
    case CodeCheck::Wrong: return Action("codeWrongRetry", held->Email);
    case CodeCheck::Right: break;
    }
    _store->DeleteEmailCode(caller, kCashoutPurpose);
    _store->DeleteHeldCashout(caller);
    const auto& rules = _options.Rules;
    const auto* platform = FindPlatform(rules, held->Platform);
    const auto* currency = FindCurrency(rules, held->CurrencyKey);
    // Offered no more, or the player may not cash out now (another cash-out came first).
    if (!platform || !currency || CashoutRefusal(caller) || (IsLightning(*platform) && !IsWhitelisted(rules, held->WalletId)))
        return Action("internalError", held->Email);
    return Created(held->Email, CreateCashout(caller, held->Email, *platform, *currency, held->WalletId));
}

Json DevelopmentBackend::UserNotifiedOfCashout(const Json& data, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    const std::string* id = Text(data, "cashoutId");
    return {{"success", id && _store->MarkCashoutNotified(caller, *id)}};
}

Json DevelopmentBackend::RecordFeedback(const Json& data, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    auto stars = data.is_object() ? data.find("stars") : data.end();
    auto rating = stars != data.end() && stars->is_number_integer() ? rt::JsonInteger<int>(*stars) : std::nullopt;
    if (!rating || *rating < 1 || *rating > 5)
        throw FunctionsException(FunctionsErrorCode::InvalidArgument, "stars must be a whole number from 1 to 5");
    const std::string* text = Text(data, "text");
    if (data.contains("text") && !text) throw FunctionsException(FunctionsErrorCode::InvalidArgument, "text must be text");
    const std::string comment = text ? *text : std::string();
    if (comment.size() > kMaxFeedbackBytes)
        throw FunctionsException(FunctionsErrorCode::InvalidArgument,
                                 "text must be at most " + std::to_string(kMaxFeedbackBytes) + " bytes");
    _store->InsertFeedback(caller, {*rating, comment, NowMs()});
    return {{"success", true}};
}

} // namespace platform::backend
