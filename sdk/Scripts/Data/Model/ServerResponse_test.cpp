/*
 * Tests the generic server response through a small claim response that maps one extra text to a
 * code and counts its parses. Initialising a response reads only the code; the payload is parsed
 * at the first request for the result, and only if the code means success. The outcome of that
 * parse is kept, whether it is a value or a failure.
 */
#include "sdk/Scripts/FirebaseScripts/ServerResponse.h"

#include "sdk/Scripts/Data/Model/RecordTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

enum class ClaimCode : int32_t { Success = 0, TooSoon = 1, Failed = 2 };
// These names serve both ways: status text is matched against them, and failure messages write a
// code by its name.
RT_ENUM_NAMES(ClaimCode, {ClaimCode::Success, "Success"}, {ClaimCode::TooSoon, "TooSoon"}, {ClaimCode::Failed, "Failed"})

namespace VantorSDK::Scripts::Data::Model::Testing {
namespace {

struct ClaimResult {
    int points = 0;
};

class ClaimResponse : public ServerResponse<ClaimResult, ClaimCode> {
public:
    // Registered in the constructor because the mapping must exist before Initialize reads the
    // code.
    ClaimResponse() { AddResponseMapping("TOO_SOON", ClaimCode::TooSoon); }
    bool Success() const override { return ResponseCode() == ClaimCode::Success; }
    int parses = 0;

    using ServerResponse::AddResponseMapping; // exposed for the mapping tests

protected:
    std::string ResultCodeKeyName() const override { return "status"; }
    ClaimResult ParseResultFrom(const Json& data) const override {
        // The parser is const, so the count is raised through a cast. The responses in these tests
        // are not const objects, which makes that write valid.
        ++const_cast<ClaimResponse*>(this)->parses;
        return ClaimResult{WireConvert::Int(data, "points")};
    }
};

std::unique_ptr<ClaimResponse> Initialized(const Json& data) {
    auto response = std::make_unique<ClaimResponse>();
    response->Initialize(CallableFunctionResult(data));
    return response;
}

// Member names match with letter case and outer spaces ignored, and the text "2" is taken as the
// numeric value of Failed. Registered texts must match exactly, so "too_soon" fails although
// "TOO_SOON" is accepted.
TEST(ServerResponseTest, CodeIsReadByMemberNameThenByRegisteredText) {
    struct Case {
        Json status;
        std::optional<ClaimCode> code; // none: the code cannot be parsed
        const char* shown;             // the value as the failure writes it
    };
    const Case cases[] = {
        {"SUCCESS", ClaimCode::Success, ""},        {" tooSoon ", ClaimCode::TooSoon, ""},
        {"TOO_SOON", ClaimCode::TooSoon, ""},       {"2", ClaimCode::Failed, ""},
        {"too_soon", std::nullopt, "too_soon"},     {7, std::nullopt, "7"},
        {true, std::nullopt, "True"},               {"", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.dump());
        std::unique_ptr<ClaimResponse> response;
        auto failure = FailureOf([&] { response = Initialized(Json{{"status", c.status}}); });
        // On success the failure type is asserted first, since a raised failure would leave the
        // response null and the next line would dereference it.
        if (c.code) {
            ASSERT_EQ(failure.type, "");
            EXPECT_EQ(response->ResponseCode(), *c.code);
        } else {
            EXPECT_EQ(failure.type, kInvalidOperation);
            EXPECT_EQ(failure.message, std::string("'") + c.shown + "' could not be parsed into a response code");
        }
    }
}

TEST(ServerResponseTest, MissingCodeKeyOrDataFailsInitialize) {
    auto missing = FailureOf([] { Initialized(Json{{"points", 3}}); });
    EXPECT_EQ(missing.type, kKeyNotFound);
    EXPECT_EQ(missing.message, "expected to find key 'status'");
    // Null data behaves like a dictionary without the key, whereas a list is rejected as the wrong
    // type.
    EXPECT_EQ(FailureOf([] { Initialized(Json()); }).type, kKeyNotFound);
    EXPECT_EQ(FailureOf([] { Initialized(Json::array({1})); }).type, kInvalidCast);
}

TEST(ServerResponseTest, ResultIsParsedOnceAndOnlyOnSuccess) {
    auto success = Initialized(Json{{"status", "Success"}, {"points", 40}});
    EXPECT_TRUE(success->Success());
    EXPECT_EQ(success->parses, 0); // not at initialisation
    EXPECT_EQ(success->Result().points, 40);
    // The second read returns the stored result, which keeps the count at 1.
    EXPECT_EQ(success->Result().points, 40);
    EXPECT_EQ(success->parses, 1);

    auto tooSoon = Initialized(Json{{"status", "TOO_SOON"}, {"points", 40}});
    EXPECT_FALSE(tooSoon->Success());
    auto failure = FailureOf([&] { tooSoon->Result(); });
    EXPECT_EQ(failure.type, kInvalidOperation);
    EXPECT_EQ(failure.message, "response must be successful - it is TooSoon");
    // The success check comes before parsing, so a refused read never reaches the parser even
    // though the points are present.
    EXPECT_EQ(tooSoon->parses, 0);
}

TEST(ServerResponseTest, ParserFailureSurfacesOnEveryResultRead) {
    auto response = Initialized(Json{{"status", "Success"}, {"points", "many"}});
    EXPECT_EQ(FailureOf([&] { response->Result(); }).type, kFormat);
    EXPECT_EQ(FailureOf([&] { response->Result(); }).type, kFormat);
    // Two reads fail but only one parse took place: the first failure is kept and raised again.
    EXPECT_EQ(response->parses, 1);
}

// Registering a text twice fails in either case, but differently: another code is an invalid
// operation that names both codes, and the same code is an argument failure.
TEST(ServerResponseTest, OneTextMapsToOneCode) {
    ClaimResponse response;
    auto conflict = FailureOf([&] { response.AddResponseMapping("TOO_SOON", ClaimCode::Failed); });
    EXPECT_EQ(conflict.type, kInvalidOperation);
    EXPECT_EQ(conflict.message, "cannot map TOO_SOON to two different response codes TooSoon and Failed");
    EXPECT_EQ(FailureOf([&] { response.AddResponseMapping("TOO_SOON", ClaimCode::TooSoon); }).type, kArgument);
}

TEST(ServerResponseTest, CallersSeeTheInterface) {
    // The owning pointer converts to a shared pointer to the interface, so callers need no
    // knowledge of the concrete response.
    std::shared_ptr<IServerResponse<ClaimResult, ClaimCode>> response =
        Initialized(Json{{"status", "Success"}, {"points", 5}});
    EXPECT_TRUE(response->Success());
    EXPECT_EQ(response->ResponseCode(), ClaimCode::Success);
    EXPECT_EQ(response->Result().points, 5);
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model::Testing
