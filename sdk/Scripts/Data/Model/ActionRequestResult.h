/*
 * Declares the reply record together with the action texts it is compared with and the outcome
 * enum for account deletion. From fills the three optional fields, and ToAccountDeleteResult then
 * reads Action alone, so the e-mail and lnurl have no influence on the outcome.
 */
#pragma once
// The reply of the requests that send or check an e-mailed code (cash-out, account deletion, e-mail change).
#include "runtime/Enum.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/FirebaseScripts/CallableFunctionResult.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace VantorSDK::Scripts::Data::Model {

// ToAccountDeleteResult yields five of these values; Cancelled isn't among them, because no action
// text maps to it.
enum class DeleteAccountResult : int32_t {
    Success = 0,
    NeedsVerification = 1,
    Failure = 2,
    Cancelled = 3,
    WrongCodeRetry = 4,
    RetriesExhausted = 5,
};

class ActionRequestResult {
public:
    // Action values are plain texts, so a value not listed here is still kept in the record as it
    // arrived. ToAccountDeleteResult recognises four of them (this one, CodeWrongRetry,
    // RetriesExhausted and kRESPONSE_ACCOUNT_DELETED); the others, such as "tooSoon", become
    // Failure there.
    static constexpr std::string_view VantorEmailVerification = "vantorEmailVerification";
    static constexpr std::string_view VantorEmailChangeConfirmation = "vantorEmailChangeConfirmation";
    static constexpr std::string_view VantorEmailChangeVerification = "vantorEmailChangeVerification";
    static constexpr std::string_view CashoutEmailConfirmation = "cashoutEmailConfirmation";
    static constexpr std::string_view CashoutEmailVerification = "cashoutEmailVerification";
    static constexpr std::string_view CodeWrongRetry = "codeWrongRetry";
    // Inside the class the bare name means this text; the enumerator of the same name has to be
    // written as DeleteAccountResult::RetriesExhausted.
    static constexpr std::string_view RetriesExhausted = "retriesExhausted";
    static constexpr std::string_view CashoutCreated = "cashoutCreated";
    static constexpr std::string_view InternalServerError = "internalError";
    static constexpr std::string_view Unavailable = "unavailable";
    static constexpr std::string_view UnavailableTooSoon = "tooSoon";
    static constexpr std::string_view UnavailableTooSoonEmail = "emailTooSoon";
    static constexpr std::string_view UnavailableBelowMinimumPoints = "belowMinimumPoints";
    static constexpr std::string_view UnavailableEmailAlreadyUsed = "emailAlreadyUsed";
    static constexpr std::string_view UnavailableEmailAccountClosed = "emailAccountClosed";
    static constexpr std::string_view InvalidEmail = "invalidEmail";
    static constexpr std::string_view kRESPONSE_ACCOUNT_DELETED = "accountDeleted";

    ActionRequestResult(std::optional<std::string> action, std::optional<std::string> email,
                        std::optional<std::string> lnurl);

    // The result's data as a dictionary; data that is none or not a dictionary is a null-reference failure.
    static ActionRequestResult From(const FirebaseScripts::CallableFunctionResult* result);
    // A JSON null is a null-reference failure; values that are not texts read as null.
    static ActionRequestResult From(const nlohmann::ordered_json& data);

    // A missing action counts as Failure, so the caller gets an outcome even for an incomplete
    // reply.
    DeleteAccountResult ToAccountDeleteResult() const;
    // For logs: the address is masked.
    std::string ToString() const;

    std::optional<std::string> Action;
    // Read from the "verifyEmail" field and kept unmasked; the masking happens in ToString.
    std::optional<std::string> Email;
    // Optional in the reply: its absence isn't reported as a missing key.
    std::optional<std::string> Lnurl;
};

} // namespace VantorSDK::Scripts::Data::Model

// The names are listed by hand, so a new enumerator needs its own entry here.
RT_ENUM_NAMES(VantorSDK::Scripts::Data::Model::DeleteAccountResult,
              {VantorSDK::Scripts::Data::Model::DeleteAccountResult::Success, "Success"},
              {VantorSDK::Scripts::Data::Model::DeleteAccountResult::NeedsVerification, "NeedsVerification"},
              {VantorSDK::Scripts::Data::Model::DeleteAccountResult::Failure, "Failure"},
              {VantorSDK::Scripts::Data::Model::DeleteAccountResult::Cancelled, "Cancelled"},
              {VantorSDK::Scripts::Data::Model::DeleteAccountResult::WrongCodeRetry, "WrongCodeRetry"},
              {VantorSDK::Scripts::Data::Model::DeleteAccountResult::RetriesExhausted, "RetriesExhausted"})
RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::ActionRequestResult, "VantorSDK.Scripts.Data.Model.ActionRequestResult")
