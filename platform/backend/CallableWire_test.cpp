/*
 * Checks the wire form from both ends: values are encoded and decoded again, and hand-written
 * bodies are fed to the decoders to see which failure comes out. NestedRequest supplies a value
 * with the kinds that are easily lost on the way, and DeepValue supplies nesting around and far
 * beyond the accepted depth. Where a failure is expected, a test records an error if the call
 * returns, and otherwise inspects the FunctionsException it caught.
 */
#include "platform/backend/CallableWire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace platform::backend {
namespace {

using Json = nlohmann::ordered_json;

// One value of each kind that a careless coder would change: keys out of sorted order, both 64-bit
// limits, a double without a fraction, escaped and non-ASCII text, null, and nested lists and
// maps.
Json NestedRequest() {
    Json data = Json::object();
    data["zeta"] = "first key, not sorted";
    data["big"] = std::numeric_limits<std::int64_t>::max();
    data["small"] = std::numeric_limits<std::int64_t>::min();
    data["fraction"] = 0.1;
    data["whole double"] = 5.0;
    data["text"] = "h\xC3\xA9llo \"quoted\" \\ / \n";
    data["flag"] = false;
    data["nothing"] = nullptr;
    data["list"] = Json::array({1, "two", 3.5, Json::array({true}), Json::object({{"b", 1}, {"a", 2}})});
    data["map"] = Json::object({{"y", Json::object({{"deep", -7}})}, {"x", "v"}});
    return data;
}

// Nested lists; 70,000 of them are about 140 KB, refused before any value is built or copied.
std::string DeepValue(int levels) {
    // DeepValue(3) is "[[[]]]". The count must not be negative, since the cast would turn it into
    // a huge size.
    return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

TEST(CallableWire, RequestSurvivesTheWireUnchanged) {
    Json data = NestedRequest();
    const std::string body = CallableWire::EncodeRequest(data);
    // The envelope is put together by hand, so its text must equal what dumping a real one-member
    // object gives.
    EXPECT_EQ(body, Json::object({{"data", data}}).dump());
    Json decoded = CallableWire::DecodeRequest(body);
    EXPECT_EQ(decoded, data);
    // Same text again: key order, integer and double kinds all kept.
    EXPECT_EQ(decoded.dump(), data.dump());
    EXPECT_TRUE(decoded["big"].is_number_integer());
    EXPECT_EQ(decoded["big"].get<std::int64_t>(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(decoded["small"].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
    // Written as 5.0, not 5; otherwise it would come back as an integer.
    EXPECT_TRUE(decoded["whole double"].is_number_float());
    EXPECT_EQ(decoded["fraction"].get<double>(), 0.1);
    // Sorted keys would begin with "big".
    EXPECT_EQ(decoded.begin().key(), "zeta");
}

TEST(CallableWire, ResultSurvivesTheWireUnchanged) {
    // The deepest value the wire carries: 63 lists inside the {"result": ...} map.
    Json deepest = Json::parse(DeepValue(63));
    for (const Json& result : {Json(nullptr), NestedRequest(), Json("text"), Json(42), Json::array(), deepest}) {
        const std::string body = CallableWire::EncodeResult(result);
        // Comparing text also tells 5 from 5.0, which JSON equality takes as the same number.
        EXPECT_EQ(body, Json::object({{"result", result}}).dump());
        Json decoded = CallableWire::DecodeReply(body);
        EXPECT_EQ(decoded.dump(), result.dump());
    }
}

// The nested infinity proves that lists and maps are searched, not just the top value. The text
// that is not UTF-8 is caught while dumping, the other values before it.
TEST(CallableWire, ValuesJsonCannotCarryAreRefused) {
    for (const Json& bad : {Json(std::nan("")), Json(std::numeric_limits<double>::infinity()),
                            Json::object({{"deep", Json::array({-std::numeric_limits<double>::infinity()})}}),
                            Json("\xFF\xFE not utf-8"), Json::binary({1, 2, 3})}) {
        try {
            CallableWire::EncodeRequest(bad);
            // Records the failure without throwing, so the loop goes on with the next value.
            ADD_FAILURE() << "encoded";
        } catch (const FunctionsException& e) {
            EXPECT_EQ(e.ErrorCode(), FunctionsErrorCode::InvalidArgument);
        }
    }
}

TEST(CallableWire, RequestsWithoutDataAreBadRequests) {
    const std::string deep = "{\"data\": " + DeepValue(70000) + "}";
    // Here "data" itself is fine and a neighbour is too deep: the limit holds for the whole body,
    // not only for the member that is read.
    const std::string deepOther = "{\"other\": " + DeepValue(100) + ", \"data\": 1}";
    for (const std::string& body : {std::string(), std::string("not json"), std::string("[1]"),
                                    std::string("{\"other\": 1}"), deep, deepOther}) {
        try {
            CallableWire::DecodeRequest(body);
            ADD_FAILURE() << body.substr(0, 40);
        } catch (const FunctionsException& e) {
            EXPECT_EQ(e.ErrorCode(), FunctionsErrorCode::InvalidArgument);
            EXPECT_EQ(e.Message(), "Bad Request");
        }
    }
}

// Holds plain pointers and owns no text, so the strings behind body and message must outlive the
// case.
struct ErrorCase {
    const char* body;
    FunctionsErrorCode code;
    const char* message;
};

TEST(CallableWire, ErrorRepliesBecomeFunctionsFailures) {
    // The cases take DecodeReply's branches in turn: known statuses, a missing message, an unknown
    // status, a claimed success, an "error" that is not an object or is empty, bodies that are not
    // objects, and an object with neither member.
    const ErrorCase cases[] = {
        {R"({"error": {"status": "NOT_FOUND", "message": "no such thing"}})", FunctionsErrorCode::NotFound, "no such thing"},
        {R"({"error": {"status": "UNAUTHENTICATED", "message": "who are you"}})", FunctionsErrorCode::Unauthenticated, "who are you"},
        {R"({"error": {"status": "RESOURCE_EXHAUSTED"}})", FunctionsErrorCode::ResourceExhausted, "RESOURCE_EXHAUSTED"},
        {R"({"error": {"status": "NO_SUCH_CODE", "message": "odd"}})", FunctionsErrorCode::Internal, "odd"},
        {R"({"error": {"status": "OK", "message": "contradiction"}})", FunctionsErrorCode::Internal, "contradiction"},
        {R"({"error": "flat text"})", FunctionsErrorCode::Internal, "INTERNAL"},
        {R"({"error": {}})", FunctionsErrorCode::Internal, "INTERNAL"},
        {R"(<html>502</html>)", FunctionsErrorCode::Internal, "Response is not valid JSON object."},
        {R"([1, 2])", FunctionsErrorCode::Internal, "Response is not valid JSON object."},
        {R"({"data": 1})", FunctionsErrorCode::Internal, "Response is missing data field."},
    };
    const std::string deepResult = "{\"result\": " + DeepValue(70000) + "}";
    // 65 lists inside two maps make 67 levels, more than the 64 that the deepest accepted result
    // above uses.
    const std::string deepError = "{\"error\": {\"status\": \"INTERNAL\", \"details\": " + DeepValue(65) + "}}";
    std::vector<ErrorCase> all(std::begin(cases), std::end(cases));
    // These pointers stay valid because both strings are locals that live until the test ends.
    all.push_back({deepResult.c_str(), FunctionsErrorCode::Internal, "Response is not valid JSON object."});
    all.push_back({deepError.c_str(), FunctionsErrorCode::Internal, "Response is not valid JSON object."});
    for (const auto& c : all) {
        // Cut short so that a failure does not print a body of 140 KB.
        SCOPED_TRACE(std::string(c.body).substr(0, 60));
        try {
            CallableWire::DecodeReply(c.body);
            ADD_FAILURE() << "decoded";
        } catch (const FunctionsException& e) {
            EXPECT_EQ(e.ErrorCode(), c.code);
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(CallableWire, EveryCodeTravelsByItsStatusName) {
    // Starts at 1 because 0 is no failure: DecodeReply turns an error that claims OK into
    // Internal.
    for (int n = 1; n <= 16; ++n) {
        auto code = static_cast<FunctionsErrorCode>(n);
        // A list holding one pair that starts with text becomes the object {"retry": n}, not an
        // array.
        Json details = {{"retry", n}};
        try {
            CallableWire::DecodeReply(CallableWire::EncodeError(code, "message " + std::to_string(n), details));
            ADD_FAILURE();
        } catch (const FunctionsException& e) {
            EXPECT_EQ(e.ErrorCode(), code) << FunctionsException::StatusName(code);
            EXPECT_EQ(e.Message(), "message " + std::to_string(n));
            EXPECT_EQ(e.Details(), details);
        }
    }
    // A code has a wire name, an enum name and a number, which are separate; one example of each
    // is pinned here.
    EXPECT_EQ(FunctionsException::StatusName(FunctionsErrorCode::FailedPrecondition), "FAILED_PRECONDITION");
    EXPECT_EQ(rt::EnumToString(FunctionsErrorCode::Internal), "Internal");
    EXPECT_EQ(static_cast<int>(FunctionsErrorCode::Internal), 13);
}

} // namespace
} // namespace platform::backend
