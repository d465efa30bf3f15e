#pragma once
// The cash-out configuration of the signed-in player, from the reply of "cashoutConfig".
#include "sdk/Scripts/FirebaseScripts/CallableFunctionResult.h"
#include "runtime/TypeName.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace VantorSDK::Scripts::Data::Model {

class UserCashoutConfig {
public:
    using Json = nlohmann::ordered_json;

    static UserCashoutConfig From(const FirebaseScripts::CallableFunctionResult* result);

    // The player has cashed out before: the last cash-out's address is known.
    bool HasCashedOutBefore() const { return LastWithdrawEmail && !LastWithdrawEmail->empty(); }
    // For logs: the address is masked.
    std::string ToString() const;

    bool IsCashoutAvailable = false;
    int64_t NextCashoutAvailableAt = 0;
    std::optional<std::string> ErrorCode;
    std::optional<std::string> LastWithdrawEmail;
    int32_t MinRequiredPoints = 0;
    double ExchangeRate = 0;
    double BitcoinExchangeRate = 0;
    // The dictionaries exactly as sent; none when absent.
    std::optional<Json> LastCashoutData;
    std::optional<Json> Currencies;
    std::optional<Json> Platforms;
    std::optional<Json> LastCashoutEmails;
    std::optional<Json> LightningWalletRecs;
    std::optional<Json> LightningWalletWhiteList;
    std::optional<std::string> PendingReviewMessage;
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::UserCashoutConfig, "VantorSDK.Scripts.Data.Model.UserCashoutConfig")
