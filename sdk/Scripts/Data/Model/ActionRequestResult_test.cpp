/*
 * Feeds literal JSON replies through both From overloads and checks the resulting fields, failures
 * and logged errors, then covers the outcome mapping and the masked text form.
 */
#include "sdk/Scripts/Data/Model/ActionRequestResult.h"

#include "sdk/Scripts/Data/Model/RecordTestSupport.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Data::Model::Testing {
namespace {

class ActionRequestResultTest : public RecordTest {};

TEST_F(ActionRequestResultTest, ReadsTextsAndTurnsOtherValuesIntoNull) {
    auto full = ActionRequestResult::From(
        Json{{"action", "cashoutCreated"}, {"verifyEmail", "jane@example.com"}, {"lnurl", "lnurl1abc"}});
    EXPECT_EQ(full.Action, "cashoutCreated");
    EXPECT_EQ(full.Email, "jane@example.com");
    EXPECT_EQ(full.Lnurl, "lnurl1abc");

    // The number 5 is present but isn't a text, so it reads the same as the absent "lnurl": both
    // end as nullopt.
    auto odd = ActionRequestResult::From(Json{{"action", "tooSoon"}, {"verifyEmail", 5}});
    EXPECT_EQ(odd.Action, "tooSoon");
    EXPECT_EQ(odd.Email, std::nullopt);
    EXPECT_EQ(odd.Lnurl, std::nullopt);
}

TEST_F(ActionRequestResultTest, OnlyAMissingDictionaryFails) {
    EXPECT_EQ(FailureOf([] { ActionRequestResult::From(Json()); }).type, kNullReference);
    // A list is data of the wrong shape. It reaches the JSON overload as null, which is why the
    // failure type equals that of the empty Json above.
    CallableFunctionResult listReply(Json::array({1}));
    EXPECT_EQ(FailureOf([&] { ActionRequestResult::From(&listReply); }).type, kNullReference);
    CallableFunctionResult reply(Json{{"action", "accountDeleted"}});
    EXPECT_EQ(ActionRequestResult::From(&reply).Action, "accountDeleted");
}

// The two expected lines show the order of work: missing keys are joined with a comma and reading
// goes on, while null data is logged first and fails afterwards.
TEST_F(ActionRequestResultTest, StagingBuildsReportMissingKeysAndReadOn) {
    UseStagingBuild();
    auto result = ActionRequestResult::From(Json{{"lnurl", "x"}});
    EXPECT_EQ(result.Lnurl, "x");
    EXPECT_EQ(FailureOf([] { ActionRequestResult::From(Json()); }).type, kNullReference);
    EXPECT_EQ(errors, (std::vector<std::string>{"ActionRequestResult missing keys: action,verifyEmail",
                                                "ActionRequestResult missing keys: <null dict>"}));
}

TEST_F(ActionRequestResultTest, AccountDeleteResults) {
    struct Case {
        std::optional<std::string> action;
        DeleteAccountResult result;
    };
    // The capitalised "AccountDeleted" guards the case-sensitive comparison, and "tooSoon" stands
    // for a known action with no deletion outcome of its own.
    const Case cases[] = {
        {"vantorEmailVerification", DeleteAccountResult::NeedsVerification},
        {"codeWrongRetry", DeleteAccountResult::WrongCodeRetry},
        {"accountDeleted", DeleteAccountResult::Success},
        {"retriesExhausted", DeleteAccountResult::RetriesExhausted},
        {"AccountDeleted", DeleteAccountResult::Failure},
        {"tooSoon", DeleteAccountResult::Failure},
        {std::nullopt, DeleteAccountResult::Failure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action.value_or("<null>"));
        EXPECT_EQ(ActionRequestResult(c.action, std::nullopt, std::nullopt).ToAccountDeleteResult(), c.result);
    }
}

TEST_F(ActionRequestResultTest, TextFormMasksTheAddress) {
    // The lnurl is given a value here to show that the text form leaves it out.
    ActionRequestResult result("cashoutEmailVerification", "jane@example.com", "lnurl1secret");
    EXPECT_EQ(result.ToString(), "ActionRequestResult: verifyEmail: j***@example.com; action: cashoutEmailVerification");
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model::Testing
