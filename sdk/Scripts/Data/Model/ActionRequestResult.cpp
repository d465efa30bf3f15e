/*
 * Turns a backend reply into three optional texts and maps its action text to an account deletion
 * outcome. A callable result is first reduced to its JSON data and handed to the JSON overload, so
 * both entry points share one key check and one failure for data that is no dictionary.
 */
#include "sdk/Scripts/Data/Model/ActionRequestResult.h"

#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/Model/PersonalDataMask.h"
#include "sdk/Scripts/Data/Model/RecordHooks.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Data::Model {

using Extensions::DictionaryExtensions;

ActionRequestResult::ActionRequestResult(std::optional<std::string> action, std::optional<std::string> email,
                                         std::optional<std::string> lnurl)
    : Action(std::move(action)), Email(std::move(email)), Lnurl(std::move(lnurl)) {}

ActionRequestResult ActionRequestResult::From(const FirebaseScripts::CallableFunctionResult* result) {
    if (!result) throw rt::ArgumentNullException("result");
    const auto& data = result->Data();
    // A list, number or text is replaced by JSON null here, so the overload below reports and
    // rejects it just like absent data.
    return From(data.is_object() ? data : nlohmann::ordered_json());
}

ActionRequestResult ActionRequestResult::From(const nlohmann::ordered_json& data) {
    static const std::vector<std::string> keys = {"action", "verifyEmail"};
    // Runs before the dictionary check so that null data is logged too. It doesn't stop the read,
    // and "lnurl" isn't among the keys, so its absence goes unreported.
    DictionaryExtensions::CheckHasKeys(data, [](const std::string& missing) {
        RecordHooks::LogError("ActionRequestResult missing keys: " + missing);
    }, keys);
    if (!data.is_object()) throw rt::NullReferenceException("ActionRequestResult::From: data is not a dictionary");
    return ActionRequestResult(WireConvert::TextOrNull(data, "action"), WireConvert::TextOrNull(data, "verifyEmail"),
                               WireConvert::TextOrNull(data, "lnurl"));
}

DeleteAccountResult ActionRequestResult::ToAccountDeleteResult() const {
    if (!Action) return DeleteAccountResult::Failure;
    // Matching is exact, case included: "accountDeleted" is Success but "AccountDeleted" falls
    // through to Failure.
    if (*Action == VantorEmailVerification) return DeleteAccountResult::NeedsVerification;
    if (*Action == CodeWrongRetry) return DeleteAccountResult::WrongCodeRetry;
    if (*Action == kRESPONSE_ACCOUNT_DELETED) return DeleteAccountResult::Success;
    if (*Action == RetriesExhausted) return DeleteAccountResult::RetriesExhausted;
    return DeleteAccountResult::Failure;
}

std::string ActionRequestResult::ToString() const {
    return "ActionRequestResult: verifyEmail: " + PersonalDataMask::MaskEmail(Email) +
           "; action: " + WireConvert::TextOf(Action);
}

} // namespace VantorSDK::Scripts::Data::Model
