/*
 * Builds a cash-out configuration from a callable function's reply and writes it as text for logs.
 * From first refuses a reply it cannot read, then has missing keys logged, then converts each
 * value with the WireConvert helper for its kind; a failing conversion throws and no configuration
 * is returned. Dictionaries are copied, so the configuration does not depend on the reply
 * afterwards.
 */
#include "sdk/Scripts/Data/Model/UserCashoutConfig.h"

#include "sdk/Scripts/Data/Model/PersonalDataMask.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"
#include "runtime/Exceptions.h"

#include <fmt/format.h>

namespace VantorSDK::Scripts::Data::Model {

using Extensions::DictionaryExtensions;

namespace {

std::optional<UserCashoutConfig::Json> Copy(const UserCashoutConfig::Json* value) {
    if (!value) return std::nullopt;
    return *value;
}

// Values only, without keys: {"usd": "USD", "p2": null} gives "USD;<null>".
std::string ValuesText(const std::optional<UserCashoutConfig::Json>& dict) {
    if (!dict) return "<null>";
    std::string text;
    // A flag rather than a test for empty text, so an empty first value still gets its separator.
    bool first = true;
    for (const auto& [key, value] : dict->items()) {
        if (!first) text += ";";
        first = false;
        text += value.is_null() ? "<null>" : DictionaryExtensions::ValueText(value);
    }
    return text;
}

} // namespace

UserCashoutConfig UserCashoutConfig::From(const FirebaseScripts::CallableFunctionResult* result) {
    if (!result) throw rt::ArgumentNullException("result");
    if (!result->HasData())
        throw rt::ArgumentException("UserCashoutConfig::From: result has no data, or it was not the expected type");
    const Json& data = WireConvert::RequireDictionary(result->Data(), "cashoutConfig reply");

    // lastCashout, lightningWalletRecs, lightningWalletWhitelist and pendingReviewMessage are not
    // listed, so their absence is not logged.
    static const std::vector<std::string> keys = {"isCashoutAvailable", "nextCashoutAvailableAt",
                                                  "unavailableCashoutCode", "minRequiredPoints", "exchangeRate",
                                                  "bitcoinExchangeRate", "currencies", "platforms",
                                                  "lastCashoutEmails"};
    DictionaryExtensions::LogIfMissingKeys(data, "lastCashout", keys);

    UserCashoutConfig config;
    const Json* lastCashout = WireConvert::Object(data, "lastCashout");
    // The strict readers throw on null or text; the minimum points, by contrast, read as 0 when
    // missing and accept "6000" as text.
    config.IsCashoutAvailable = WireConvert::StrictBool(data, "isCashoutAvailable");
    config.NextCashoutAvailableAt = WireConvert::Long(data, "nextCashoutAvailableAt");
    config.ErrorCode = WireConvert::Text(data, "unavailableCashoutCode");
    // Without a last cash-out there is no address, and HasCashedOutBefore is then false.
    config.LastWithdrawEmail = lastCashout ? WireConvert::Text(*lastCashout, "cashoutEmail") : std::nullopt;
    config.LastCashoutData = Copy(lastCashout);
    config.MinRequiredPoints = WireConvert::Int(data, "minRequiredPoints");
    config.ExchangeRate = WireConvert::StrictDouble(data, "exchangeRate");
    config.BitcoinExchangeRate = WireConvert::StrictDouble(data, "bitcoinExchangeRate");
    config.Currencies = Copy(WireConvert::Object(data, "currencies"));
    config.Platforms = Copy(WireConvert::Object(data, "platforms"));
    config.LastCashoutEmails = Copy(WireConvert::Object(data, "lastCashoutEmails"));
    config.LightningWalletRecs = Copy(WireConvert::Object(data, "lightningWalletRecs"));
    config.LightningWalletWhiteList = Copy(WireConvert::Object(data, "lightningWalletWhitelist"));
    config.PendingReviewMessage = WireConvert::Text(data, "pendingReviewMessage");
    return config;
}

// LastCashoutData and LastCashoutEmails are not printed. They can hold an address unmasked, so
// printing them would need the same masking as LastWithdrawEmail.
std::string UserCashoutConfig::ToString() const {
    return fmt::format("IsCashoutAvailable: {}, NextCashoutAvailableAt: {}, ErrorCode: {}, LastWithdrawEmail: {}, "
                       "MinRequiredPoints: {}, ExchangeRate: {}, BitcoinExchangeRate: {}, Currencies: '{}', "
                       "Platforms: '{}'",
                       WireConvert::BoolText(IsCashoutAvailable), NextCashoutAvailableAt,
                       WireConvert::TextOf(ErrorCode), PersonalDataMask::MaskEmail(LastWithdrawEmail),
                       MinRequiredPoints, DictionaryExtensions::ValueText(ExchangeRate),
                       DictionaryExtensions::ValueText(BitcoinExchangeRate), ValuesText(Currencies),
                       ValuesText(Platforms));
}

} // namespace VantorSDK::Scripts::Data::Model
