/*
 * Checks how a cash-out configuration is read from a reply, how missing, null and wrongly typed
 * values are told apart, and what its log text shows. Apart from the unusable replies, the tests
 * start from FullReply, change the keys they are about and pass the data through Read. Failures
 * are captured by FailureOf and compared by exception type, while the staging test looks at the
 * collected errors.
 */
#include "sdk/Scripts/Data/Model/UserCashoutConfig.h"

#include "sdk/Scripts/Data/Model/RecordTestSupport.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Data::Model::Testing {
namespace {

// Holds each key that From reads, with one null platform that the text test relies on.
Json FullReply() {
    return Json::parse(R"({
        "isCashoutAvailable": true, "nextCashoutAvailableAt": 1714564800000, "unavailableCashoutCode": "tooSoon",
        "lastCashout": {"cashoutEmail": "jane@example.com", "status": "PROCESSED"},
        "minRequiredPoints": 5000, "exchangeRate": 0.001, "bitcoinExchangeRate": 2.5e-8,
        "currencies": {"usd": "USD", "btc": "BTC"}, "platforms": {"p1": "Lightning", "p2": null},
        "lastCashoutEmails": {"0": "jane@example.com"}, "lightningWalletRecs": {"w": "x"},
        "lightningWalletWhitelist": {"w": true}, "pendingReviewMessage": "under review"
    })");
}

class UserCashoutConfigTest : public RecordTest {
protected:
    // The reply object ends with this call, so the returned configuration must own its data.
    static UserCashoutConfig Read(const Json& data) {
        CallableFunctionResult result(data);
        return UserCashoutConfig::From(&result);
    }
};

TEST_F(UserCashoutConfigTest, ReadsEveryKey) {
    auto config = Read(FullReply());
    EXPECT_TRUE(config.IsCashoutAvailable);
    EXPECT_EQ(config.NextCashoutAvailableAt, 1714564800000LL);
    EXPECT_EQ(config.ErrorCode, "tooSoon");
    EXPECT_EQ(config.LastWithdrawEmail, "jane@example.com");
    EXPECT_TRUE(config.HasCashedOutBefore());
    EXPECT_EQ(config.MinRequiredPoints, 5000);
    EXPECT_EQ(config.ExchangeRate, 0.001);
    EXPECT_EQ(config.BitcoinExchangeRate, 2.5e-8);
    // Dictionaries are compared whole, so a key with no field of its own, such as status, must be
    // kept too.
    EXPECT_EQ(config.LastCashoutData, FullReply()["lastCashout"]);
    EXPECT_EQ(config.Currencies, FullReply()["currencies"]);
    EXPECT_EQ(config.Platforms, FullReply()["platforms"]);
    EXPECT_EQ(config.LastCashoutEmails, FullReply()["lastCashoutEmails"]);
    EXPECT_EQ(config.LightningWalletRecs, FullReply()["lightningWalletRecs"]);
    EXPECT_EQ(config.LightningWalletWhiteList, FullReply()["lightningWalletWhitelist"]);
    EXPECT_EQ(config.PendingReviewMessage, "under review");
}

TEST_F(UserCashoutConfigTest, OptionalKeysMissingReadAsNothing) {
    auto data = FullReply();
    for (auto key : {"lastCashout", "nextCashoutAvailableAt", "unavailableCashoutCode", "minRequiredPoints",
                     "currencies", "pendingReviewMessage"})
        data.erase(key);
    // A null dictionary must read the same as an absent one.
    data["platforms"] = nullptr;
    auto config = Read(data);
    EXPECT_EQ(config.LastWithdrawEmail, std::nullopt);
    EXPECT_EQ(config.LastCashoutData, std::nullopt);
    EXPECT_FALSE(config.HasCashedOutBefore());
    EXPECT_EQ(config.NextCashoutAvailableAt, 0);
    EXPECT_EQ(config.ErrorCode, std::nullopt);
    EXPECT_EQ(config.MinRequiredPoints, 0);
    EXPECT_EQ(config.Currencies, std::nullopt);
    EXPECT_EQ(config.Platforms, std::nullopt);
    EXPECT_EQ(config.PendingReviewMessage, std::nullopt);
}

TEST_F(UserCashoutConfigTest, ConversionsAndFailures) {
    struct Case {
        const char* key;
        Json value;
        // The expected exception type, or null when the value has to be accepted.
        const char* failure;
    };
    const Case cases[] = {
        {"isCashoutAvailable", nullptr, kNullReference},
        {"isCashoutAvailable", "true", kInvalidCast},
        {"exchangeRate", "0.001", kInvalidCast},
        {"bitcoinExchangeRate", nullptr, kNullReference},
        {"minRequiredPoints", "lots", kFormat},
        {"currencies", Json::array({"USD"}), kInvalidCast},
        {"lastCashout", "none", kInvalidCast},
        {"unavailableCashoutCode", 3, kInvalidCast},
        // whole numbers are doubles too: JSON writers drop the ".0"
        {"exchangeRate", 1, nullptr},
        {"minRequiredPoints", "6000", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        // One key is replaced in a fresh reply, so a failure can come from that value alone.
        auto data = FullReply();
        data[c.key] = c.value;
        // FailureOf gives an empty type when nothing is thrown.
        EXPECT_EQ(FailureOf([&] { Read(data); }).type, c.failure ? c.failure : "");
    }
    auto whole = FullReply();
    // The table shows only that 1 is accepted; here the value it gives is checked.
    whole["exchangeRate"] = 1;
    EXPECT_EQ(Read(whole).ExchangeRate, 1.0);
}

TEST_F(UserCashoutConfigTest, ReplyWithoutUsableData) {
    auto noResult = FailureOf([] { UserCashoutConfig::From(nullptr); });
    EXPECT_EQ(noResult.type, kArgumentNull);
    // A null reply counts as no data, while an array has data of the wrong shape and gets as far
    // as the dictionary check.
    auto noData = FailureOf([] { Read(Json()); });
    EXPECT_EQ(noData.type, kArgument);
    EXPECT_EQ(noData.message, "UserCashoutConfig::From: result has no data, or it was not the expected type");
    EXPECT_EQ(FailureOf([] { Read(Json::array()); }).type, kInvalidCast);
}

TEST_F(UserCashoutConfigTest, MissingKeysAreLoggedInStagingBuildsOnly) {
    auto data = FullReply();
    data.erase("minRequiredPoints");
    data.erase("platforms");
    // The same reply is read twice; only the build differs, so the logged line comes from the
    // staging setting.
    Read(data);
    EXPECT_TRUE(errors.empty());
    UseStagingBuild();
    Read(data);
    EXPECT_EQ(errors, (std::vector<std::string>{"lastCashout; missing keys are minRequiredPoints,platforms"}));
}

TEST_F(UserCashoutConfigTest, TextFormMasksTheAddress) {
    auto text = Read(FullReply()).ToString();
    // The search covers the whole text: the same address is also in lastCashout and
    // lastCashoutEmails, so printing either in full would fail.
    EXPECT_EQ(text.find("jane@example.com"), std::string::npos);
    EXPECT_NE(text.find("LastWithdrawEmail: j***@example.com"), std::string::npos);
    // Values are listed without their keys, and the null platform shows as <null>.
    EXPECT_NE(text.find("Currencies: 'USD;BTC', Platforms: 'Lightning;<null>'"), std::string::npos);
    EXPECT_NE(text.find("IsCashoutAvailable: True"), std::string::npos);
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model::Testing
