/*
 * Checks how the referral processor walks its handlers. A recording handler shows that a page
 * message arrives with the caller's own arguments, an unknown action shows the false answer and
 * its error line, and a deep link sent down the same chain must fault.
 */
#include "sdk/Scripts/Referral/ReferralEventProcessorConfig.h"

#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Config/EventProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using namespace VantorSDK::Scripts::Config;
using namespace VantorSDK::Scripts::Config::testsupport;
using DeepLinking::DeepLinkInfo;
using engine::LogType;
using Json = nlohmann::ordered_json;

namespace {

// Answers page messages with the scripted reply and records each call. Its link overload returns
// false without failing, so the fault expected at the end of the test does not come from here.
class ReferralCodeHandler : public Referral::ReferralBaseHandler, public Script {
public:
    std::string ActionName() const override { return "shareCode"; }
    rt::Task<bool> HandleAction(DeepLinkInfo, Args) override { return rt::FromResult(false); }
    rt::Task<bool> HandleAction(std::string, Json message, ArgsPtr args) override { return Answer(args, message); }
};

class ReferralPageMessagesTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        fx.ClearLines();
    }
    bool Logged(const std::string& text) const { return fx.HasLine(LogType::Error, text); }

    std::vector<Call> calls;
};

TEST_F(ReferralPageMessagesTest, ReferralMessagesGoToTheReferralChainUnderItsOwnName) {
    auto* referrals = engine::ScriptableObject::CreateInstance<ReferralEventProcessorConfig>();
    auto* share = engine::ScriptableObject::CreateInstance<ReferralCodeHandler>();
    share->label = "share";
    share->reply = Reply::Take;
    share->calls = &calls;
    referrals->handlers.emplace_back(share);
    // The panel may be null here because the test compares only the identity of the arguments
    // object.
    auto referralArgs = std::make_shared<ReferralEventProcessorConfig::ReferralArgs>(nullptr);

    auto taken = referrals->HandleJsMessage(R"({"action":"shareCode"})", referralArgs);
    EXPECT_TRUE(taken.GetResult());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, referralArgs);

    // The only handler in the chain is named shareCode, so close finds no taker: the result is
    // false and the raw message appears in the error line.
    auto unhandled = referrals->HandleJsMessage(R"({"action":"close"})", referralArgs);
    EXPECT_FALSE(unhandled.GetResult());
    EXPECT_TRUE(Logged("ReferralEventProcessorConfig: did not handle '{\"action\":\"close\"}'"));

    // Referral handlers take page messages only: a link walk fails.
    auto link = referrals->Handle(DeepLinkInfo::Create("app://shareCode"), referralArgs);
    // The failure is carried by the returned task and not thrown by Handle, with the original
    // exception one level down.
    ASSERT_TRUE(link.IsFaulted());
    EXPECT_NE(rt::ExceptionAs<rt::NotImplementedException>(link.Exception()->InnerException()), nullptr);
}

} // namespace
