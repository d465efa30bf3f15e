/*
 * Drives the promo form against a scripted backend, from typed text to the alert, the opened link
 * and the log lines. The fixture boots a ready connection, instantiates the form's template and
 * clears the recorded calls, so each test sees only its own traffic. A parameterized test runs the
 * reply cases through the submit button; the others cover argument precedence, signed-out submits,
 * a failing call and the error-text table. Tests wait either for the alert or for the form's
 * pending task before they check anything.
 */
#include "sdk/Scripts/Referral/PromoRedemptionManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/Referral/RedemptionTestSupport.h"
#include "sdk/Scripts/Referral/PromoRedemptionTemplate.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using Referral::PromoRedemptionManager;
using Code = PromoRedemptionManager::PromoResponseCode;
using Json = nlohmann::ordered_json;

namespace {

class PromoRedemptionTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        // Redeem refreshes the reward config after a readable reply. An empty object lets that
        // refresh succeed, so the outcome under test is the reply's own.
        backend->SetReply("vantorsdk-userRewardConfig", Json::object());
    }
    // The shipped form on a ready connection, signed in unless asked not to.
    void Open(bool signIn = true) {
        auto* manager = BootReady();
        if (signIn) { ASSERT_NE(SignIn(manager), nullptr); }
        form = engine::Object::Instantiate(Referral::kPromoRedemptionTemplate, nullptr)->GetComponent<PromoRedemptionManager>();
        // IsSignedIn turns true only after the form's Initialize has stored the auth object.
        // Without this wait a submit could take the signed-out path and send nothing.
        ASSERT_TRUE(RunUntil([&] { return form->IsStarted() && (!signIn || form->IsSignedIn()); }));
        // Drops the calls made while booting and signing in, which would otherwise show up in the
        // exact call lists compared below.
        backend->ClearCalls();
    }
    void Type(const std::string& code) {
        form->promoCodeInputField->SetText(code);
        // The submit button changes state in Update, so a frame must pass before it reflects the
        // new text.
        fx.Frame();
    }
    static std::shared_ptr<Popups::Alert> Alert() { return Referral::testing::ShownAlert(); }
    void PressOkay() { Referral::testing::PressOkay(fx); }
    // Collects the "buid" of each redemption call in the order sent, which shows both how many
    // calls went out and which code each carried.
    std::vector<std::string> Sent() {
        std::vector<std::string> codes;
        for (const auto& call : backend->CallsTo(PromoRedemptionManager::PROMO_REDEMPTION_FUNC))
            codes.push_back(call.Data["buid"].get<std::string>());
        return codes;
    }
    PromoRedemptionManager* form = nullptr;
};

// One scripted reply and what the player should then see. The name becomes the test's suffix, so
// it must be unique and made of letters and digits.
struct ReplyCase {
    const char* name;
    Json reply;
    const char* title;
    const char* message;
    const char* opened; // null: nothing opens
};
// Spelled out instead of taken from kErrorWhileRedeeming, so a change to the player's text makes
// these tests fail.
constexpr const char* kGenericError = "An error occurred while trying to redeem code.";

class PromoReplyTest : public PromoRedemptionTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(PromoReplyTest, TheReplyShowsItsOutcomeAndOnlyAWebActionOpens) {
    const ReplyCase& c = GetParam();
    Open();
    backend->SetReply(PromoRedemptionManager::PROMO_REDEMPTION_FUNC, c.reply);
    Type("SECRET-CODE");
    form->submitButton->Click();
    // The alert is the last step of a redemption, so by the time it shows, both backend calls have
    // been made.
    ASSERT_TRUE(RunUntil([&] { return Alert() != nullptr; }));
    EXPECT_EQ(Alert()->Title, c.title);
    EXPECT_EQ(Alert()->Message, c.message);
    // A readable reply refreshes the balance before its outcome shows; the form stays covered until Okay.
    std::vector<std::string> calls;
    for (const auto& call : backend->Calls())
        if (call.FunctionName == PromoRedemptionManager::PROMO_REDEMPTION_FUNC || call.FunctionName == "vantorsdk-userRewardConfig")
            calls.push_back(call.FunctionName);
    std::vector<std::string> expected{PromoRedemptionManager::PROMO_REDEMPTION_FUNC};
    // Cases that expect the generic error are replies that could not be read; Redeem skips the
    // refresh for them. "ALREADY_ACTIVATED" is refused but readable, so two calls are expected.
    if (std::string(c.message) != kGenericError) expected.push_back("vantorsdk-userRewardConfig");
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(form->loadingScreen->activeSelf());
    // Links are judged by how much the list grows, so entries from before this point do not
    // disturb the check. The count is taken before Okay because the link opens in its handler.
    const size_t openedBefore = engine::Application::openedURLs().size();
    PressOkay();
    EXPECT_FALSE(form->loadingScreen->activeSelf());
    // A success clears the field; a failure leaves the code to correct.
    EXPECT_EQ(form->promoCodeInputField->text(), std::string(c.title) == "Success" ? "" : "SECRET-CODE");
    const auto& opened = engine::Application::openedURLs();
    if (c.opened) {
        ASSERT_EQ(opened.size(), openedBefore + 1);
        EXPECT_EQ(opened.back(), c.opened);
    } else {
        EXPECT_EQ(opened.size(), openedBefore);
    }
    // Runs for each case, so neither the success, the refusal nor the error path may write the
    // typed code to the log.
    for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("SECRET-CODE"), std::string::npos) << line;
}

// The cases pair up around the edges: no "code" against an unmapped one, an empty action against
// one of the wrong type, a web link against another scheme. For example, {"action": 5} turns a
// "SUCCESS" into the generic error, while {"action": ""} stays a success that opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Replies, PromoReplyTest,
    ::testing::Values(
        ReplyCase{"MemberNamesIgnoreCase", {{"code", "success"}}, "Success", "Your code was redeemed successfully.", nullptr},
        ReplyCase{"ACodeWithoutItsOwnText", {{"code", "VANTOR_EMAIL_NOT_FOUND"}}, "Error",
                  "Your redemption code was not redeemed successfully.", nullptr},
        ReplyCase{"AServerText", {{"code", "ALREADY_ACTIVATED"}}, "Error", "This code has already been redeemed.", nullptr},
        ReplyCase{"AVerification", {{"code", "DISCORD_VERIFICATION_SUCCESS"}}, "Success",
                  "Your verification code was redeemed successfully.", nullptr},
        ReplyCase{"NoCode", {{"action", "https://vantor.example/x"}}, "Error", kGenericError, nullptr},
        ReplyCase{"AnUnknownCode", {{"code", "MAYBE"}}, "Error", kGenericError, nullptr},
        ReplyCase{"AnActionOfTheWrongType", {{"code", "SUCCESS"}, {"action", 5}}, "Error", kGenericError, nullptr},
        ReplyCase{"AnEmptyAction", {{"code", "SUCCESS"}, {"action", ""}}, "Success", "Your code was redeemed successfully.",
                  nullptr},
        ReplyCase{"AnAction", {{"code", "SUCCESS"}, {"action", "https://vantor.example/day?c=1"}}, "Success",
                  "Your code was redeemed successfully.", "https://vantor.example/day?c=1"},
        ReplyCase{"AVerificationsAction", {{"code", "DISCORD_VERIFICATION_SUCCESS"}, {"action", "https://vantor.example/d"}},
                  "Success", "Your verification code was redeemed successfully.", "https://vantor.example/d"},
        ReplyCase{"AnActionThatIsNoWebAddress", {{"code", "SUCCESS"}, {"action", "javascript:alert(1)"}}, "Success",
                  "Your code was redeemed successfully.", nullptr}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// One form goes through both states: the first submit is signed out and must leave no call, no
// alert and no loading screen; the later two are signed in and must send the field's text, then
// the argument.
TEST_F(PromoRedemptionTest, TheArgumentWinsOverTheFieldAndSignedOutNothingIsSent) {
    Open(false);
    backend->SetReply(PromoRedemptionManager::PROMO_REDEMPTION_FUNC, Json{{"code", "SUCCESS"}});
    Type("");
    EXPECT_FALSE(form->submitButton->interactable());
    Type("FROM-FIELD");
    // The button follows the text alone; being signed out does not disable it. The sign-in check
    // happens inside Redeem.
    EXPECT_TRUE(form->submitButton->interactable());
    form->SubmitPromoCode();
    ASSERT_TRUE(Settle(form->pending));
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(form->loadingScreen->activeSelf());
    EXPECT_EQ(Alert(), nullptr);

    // The form is not reopened: it asks for the current user at each submit, so a later sign-in is
    // enough.
    ASSERT_NE(SignIn(FirebaseScripts::FirebaseManager::Instance()), nullptr);
    form->SubmitPromoCode();
    ASSERT_TRUE(Settle(form->pending));
    PressOkay();
    // The success above emptied the field. Filling it again makes the next submit choose between
    // two non-empty codes, which proves that the argument wins.
    Type("FROM-FIELD");
    form->SubmitPromoCode("ARGUMENT");
    ASSERT_TRUE(Settle(form->pending));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"FROM-FIELD", "ARGUMENT"}));
}

// Here the call itself fails, with no reply to parse, and must end in the same alert as an
// unreadable reply, with the field left as typed.
TEST_F(PromoRedemptionTest, AFailedCallShowsTheGenericErrorAndKeepsTheCode) {
    Open();
    backend->SetFailure(PromoRedemptionManager::PROMO_REDEMPTION_FUNC, platform::backend::FunctionsErrorCode::Internal, "down");
    Type("CODE-1");
    form->submitButton->Click();
    ASSERT_TRUE(Settle(form->pending));
    ASSERT_NE(Alert(), nullptr);
    EXPECT_EQ(Alert()->Message, "An error occurred while trying to redeem code.");
    PressOkay();
    EXPECT_EQ(form->promoCodeInputField->text(), "CODE-1");
    EXPECT_FALSE(form->loadingScreen->activeSelf());
}

// Covers both ends of the table and values beyond it. 99 and -1 name no enumerator, but the enum
// has a fixed 32-bit underlying type, so casting them is well defined.
TEST(PromoResponseCodes, EveryCodeFromEightOnTakesTheTextOfUnknown) {
    for (auto [code, text] : std::vector<std::pair<int, const char*>>{
             {0, "You cannot refer yourself."},
             {2, "This referral code was not found."},
             {6, "This code has expired."},
             {7, "Your Discord ID was not found."},
             {8, "Your redemption code was not redeemed successfully."},
             {9, "Your redemption code was not redeemed successfully."},
             {99, "Your redemption code was not redeemed successfully."},
             {-1, "Your redemption code was not redeemed successfully."}}) {
        // Adds the number to a failure message; four rows expect the same text and could not be
        // told apart without it.
        SCOPED_TRACE(code);
        EXPECT_EQ(PromoRedemptionManager::ErrorText(static_cast<Code>(code)), text);
    }
}

} // namespace
