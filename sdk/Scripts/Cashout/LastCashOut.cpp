/*
 * Turns the server's cash-out map into plain strings and formats two of them for display. From
 * checks the map but not what the strings say, so a malformed date is only noticed in DateText.
 * Both formatters read the public fields at each call and cache nothing.
 */
#include "sdk/Scripts/Cashout/LastCashOut.h"

#include "engine/Time.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"

#include <charconv>
#include <chrono>

namespace VantorSDK::Scripts::Cashout {

using Data::Model::WireConvert;

LastCashOut LastCashOut::From(const Json& lastCashOutData) {
    if (!lastCashOutData.is_object()) throw rt::ArgumentException("lastCashOutData is not a map", "lastCashOutData");
    auto text = [&](const char* key) { return WireConvert::Text(lastCashOutData, key).value_or(""); };
    LastCashOut record;
    record.CashOutEmail = text("cashoutEmail");
    record.Status = text("status");
    record.AmountBTC = text("amountBtc");
    record.Date = text("fundsSentAt");
    record.CashOutID = text("cashoutId");
    // An absent key gives null, which leaves the flag false and skips the conversion.
    const Json* notified = WireConvert::Find(lastCashOutData, "userInAppNotified");
    record.UserNotified = notified && WireConvert::ToFlag(notified, "userInAppNotified");
    record.CryptoName = text("cryptoName");
    record.CryptoSymbol = text("cryptoSymbol");
    record.CryptoAmount = text("cryptoAmount");
    record.Platform = text("transferVia");
    record.CashOutLnUrl = text("lnurl");
    record.WalletId = text("walletId");
    return record;
}

std::string LastCashOut::AmountText() const {
    return CryptoAmount.empty() ? AmountBTC + " BTC" : CryptoAmount + " " + CryptoSymbol;
}

std::string LastCashOut::DateText() const {
    long long millis = 0;
    const char* end = Date.data() + Date.size();
    auto [rest, error] = std::from_chars(Date.data(), end, millis);
    // The whole string must be one number: "12x" leaves rest before end, and a value too large for
    // long long sets error.
    if (Date.empty() || error != std::errc() || rest != end) return {};
    using namespace std::chrono;
    // sys_days{} is midnight of 1 January 1970. With 1700000000000 (22:13 UTC on 14 November 2023)
    // and an offset of two hours, the day becomes the 15th.
    const auto local = sys_days{} + milliseconds(millis) + engine::WallClock::LocalOffset();
    // floor rounds down before 1970 too: -1 with no offset is December 31, 1969, not January 01,
    // 1970.
    const year_month_day day{floor<days>(local)};
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    const unsigned month = static_cast<unsigned>(day.month());
    if (!day.ok() || month < 1 || month > 12) return {};
    const unsigned dayOfMonth = static_cast<unsigned>(day.day());
    return std::string(months[month - 1]) + " " + (dayOfMonth < 10 ? "0" : "") + std::to_string(dayOfMonth) + ", " +
           std::to_string(static_cast<int>(day.year()));
}

} // namespace VantorSDK::Scripts::Cashout
