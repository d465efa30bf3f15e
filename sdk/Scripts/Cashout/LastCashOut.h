#pragma once
// The player's last cash-out as the server reports it: the "lastCashout" map of the "cashoutConfig"
// reply. Immutable; a missing key reads as an empty field, a value of another type is an invalid cast.
#include "runtime/TypeName.h"

#include <nlohmann/json.hpp>

#include <string>

namespace VantorSDK::Scripts::Cashout {

class LastCashOut {
public:
    using Json = nlohmann::ordered_json;

    // lastCashOutData must be a map (an argument error naming "lastCashOutData" otherwise).
    static LastCashOut From(const Json& lastCashOutData);

    // CryptoAmount + " " + CryptoSymbol, or AmountBTC + " BTC" when CryptoAmount is empty.
    std::string AmountText() const;
    // Date (milliseconds since 1970 UTC) in local time as "MMMM dd, yyyy"; empty when Date is no number.
    std::string DateText() const;

    std::string CashOutEmail;
    std::string Status;
    std::string AmountBTC;
    std::string Date;
    std::string CashOutID;
    bool UserNotified = false;
    std::string CryptoName;
    std::string CryptoSymbol;
    std::string CryptoAmount;
    std::string Platform;
    std::string CashOutLnUrl;
    std::string WalletId;
};

} // namespace VantorSDK::Scripts::Cashout

RT_TYPE_NAME(VantorSDK::Scripts::Cashout::LastCashOut, "VantorSDK.Scripts.Cashout.LastCashOut")
