/*
 * Exercises the exception lookups, the web error table and the offline test with hand-built
 * failures. Only the lookup that logs needs a booted engine fixture.
 */
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"

#include "engine/testing/EngineFixture.h"
#include "platform/backend/FunctionsException.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::FirebaseScripts::FirebaseUtil;
using platform::backend::AuthError;
using platform::backend::FirebaseException;
using platform::backend::FunctionsErrorCode;
using platform::backend::FunctionsException;

namespace {

template <class E>
std::exception_ptr Make(E e) {
    // Stored under its concrete type E, which is what lets the lookups recognise it by type.
    return std::make_exception_ptr(std::move(e));
}

TEST(FirebaseUtilTest, BackendErrorLookupsLookWhereTheySay) {
    auto backendError = Make(FirebaseException(AuthError::UserTokenExpired, "expired"));
    // Holds no backend error at any level, so the lookup has to come back empty.
    auto outer = Make(rt::AggregateException({Make(rt::InvalidOperationException("x"))}, "outer"));
    // An aggregate whose inner failure is an aggregate holding the backend error among its members.
    auto wrapped = Make(rt::InvalidOperationException("wrapper", Make(rt::AggregateException({Make(rt::FormatException("f")), backendError}))));

    const FirebaseException* found = nullptr;
    EXPECT_TRUE(FirebaseUtil::TryGetFirebaseException(backendError, found));
    EXPECT_EQ(found->ErrorCode(), 18);
    EXPECT_TRUE(FirebaseUtil::TryGetFirebaseException(wrapped, found));
    EXPECT_EQ(found->ErrorCode(), 18);
    // The pointer still holds the hit from the wrapped failure here, so the null check that
    // follows proves the lookup clears it.
    EXPECT_FALSE(FirebaseUtil::TryGetFirebaseException(outer, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(FirebaseUtil::TryGetFirebaseException(nullptr, found));
    // The callable-functions failure must not pass for the general backend error.
    EXPECT_FALSE(FirebaseUtil::TryGetFirebaseException(Make(FunctionsException(FunctionsErrorCode::Internal, "m")), found));

    engine::testing::EngineFixture fx;
    // Booted before the calls below because GetFirebaseException writes a log line, which the
    // fixture then searches.
    fx.Boot();
    EXPECT_EQ(FirebaseUtil::GetFirebaseException(backendError), nullptr); // only below the failure
    EXPECT_NE(FirebaseUtil::GetFirebaseException(wrapped), nullptr);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "FirebaseUtil: GetFirebaseException()Firebase.FirebaseException"));
}

TEST(FirebaseUtilTest, WebErrorCodesAndTheOfflineTest) {
    int code = 0;
    EXPECT_TRUE(FirebaseUtil::WebErrorCodeToFirebaseErrorCode("auth/credential-already-in-use", code));
    EXPECT_EQ(code, 10);
    // Only the letter case differs from the hit above, and code still holds 10, so the 1 expected
    // next shows that a miss overwrites it.
    EXPECT_FALSE(FirebaseUtil::WebErrorCodeToFirebaseErrorCode("auth/CREDENTIAL-already-in-use", code));
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(FirebaseUtil::IsOffline(FunctionsException(FunctionsErrorCode::Internal, "The Internet connection appears to be offline.")));
    // Same text, other error code: the message alone is not enough.
    EXPECT_FALSE(FirebaseUtil::IsOffline(FunctionsException(FunctionsErrorCode::Unavailable, "The Internet connection appears to be offline.")));
}

} // namespace
