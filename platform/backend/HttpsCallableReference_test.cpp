/*
 * Runs callable functions end to end against the scripted backend. Each test scripts how a
 * function behaves under its name, calls it through the shared FirebaseFunctions instance, and
 * checks the decoded reply or the failure, often along with what the backend recorded of the call.
 * Holds, delays and a hand-driven clock decide when an answer arrives, so timing is exact and does
 * not depend on real waiting. A hold, delay or reply is set before the call it is meant for.
 */
#include "platform/backend/HttpsCallableReference.h"

#include "platform/backend/BackendTestSupport.h"
#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseFunctions.h"
#include "platform/backend/FirebaseUser.h"
#include "platform/backend/FunctionsException.h"
#include "platform/backend/HttpsCallableResult.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>

namespace platform::backend {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using testing::BackendTest;
using Context = ScriptedBackend::CallContext;

class HttpsCallableTest : public BackendTest {
protected:
    void SetUp() override {
        // The base goes first: the lines below use the backend that it holds.
        BackendTest::SetUp();
        functions = FirebaseFunctions::DefaultInstance();
        backend->SetHandler("echo", [](const Json& data, const Context&) { return data; });
    }

    // The account has to exist in the backend's user store before the sign-in, which uses the same
    // e-mail and password.
    std::shared_ptr<FirebaseUser> SignIn() {
        backend->Users().CreateUser({"", "pat@example.com", "Secret#123", "", {}});
        return Await(FirebaseAuth::DefaultInstance()->SignInWithEmailAndPasswordAsync("pat@example.com", "Secret#123"));
    }

    // A copy: the failure must outlive the exception_ptr it came in.
    static std::optional<FunctionsException> FunctionsFailure(std::exception_ptr failure) {
        // An exception of another type gives nullopt, so a test that expects a callable failure
        // can tell the two apart.
        if (auto e = rt::ExceptionAs<FunctionsException>(failure)) return *e;
        return std::nullopt;
    }

    std::shared_ptr<FirebaseFunctions> functions;
};

// Holds values that a careless encoding would change: the 64-bit limits, which a double cannot
// carry exactly (2^63 - 1 would round to 2^63), 3.0, which must not turn into 3, "zz" ahead of
// "aa", which a sorted map would swap, a null inside a list, and text beyond ASCII.
Json NestedRequest() {
    Json data = Json::object();
    data["userId"] = "abc";
    data["counts"] = Json::array({1, -2, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()});
    data["ratio"] = 2.5;
    data["whole"] = 3.0;
    data["remoteConfig"] = Json::object({{"zz", "last?"}, {"aa", "no, kept in place"}});
    data["deep"] = Json::object({{"list", Json::array({Json::object({{"k", nullptr}}), "t\xC3\xA9xt"})}});
    data["flag"] = true;
    return data;
}

TEST_F(HttpsCallableTest, TheRequestArrivesExactlyAsSentAndTheReplyComesBackTheSame) {
    Json data = NestedRequest();
    auto result = Await(functions->GetHttpsCallable("echo").CallAsync(data));

    auto calls = backend->CallsTo("echo");
    ASSERT_EQ(calls.size(), 1u);
    // Compared as text because JSON equality takes 3 and 3.0 for the same number, while their
    // dumps differ.
    EXPECT_EQ(calls[0].Data.dump(), data.dump());
    // is_number_integer also accepts the unsigned form, which the parser gives to numbers without
    // a minus sign.
    EXPECT_TRUE(calls[0].Data["counts"][2].is_number_integer());
    EXPECT_EQ(calls[0].Data["counts"][3].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(calls[0].Data["whole"].is_number_float());
    EXPECT_EQ(calls[0].Body, "{\"data\":" + data.dump() + "}");
    EXPECT_EQ(result.Data().dump(), data.dump());
    // In a sorted map "counts" would come first, so this shows that the reply kept the order of
    // insertion.
    EXPECT_EQ(result.Data().begin().key(), "userId");
}

TEST_F(HttpsCallableTest, TheRequestIsTakenWhenTheCallIsMade) {
    // The hold keeps the call unanswered while the map changes; echo then returns the data that
    // really travelled.
    backend->SetHold("echo", true);
    Json data = {{"n", 1}};
    auto call = functions->GetHttpsCallable("echo").CallAsync(data);
    data["n"] = 2;
    backend->ReleaseHeld("echo");
    EXPECT_EQ(Await(call).Data(), (Json{{"n", 1}}));
    // With the hold still on, the next Await would wait for a reply that nobody releases.
    backend->SetHold("echo", false);
    EXPECT_TRUE(Await(functions->GetHttpsCallable("echo").CallAsync()).Data().is_null());
}

TEST_F(HttpsCallableTest, CallsCarryTheCallersIdToken) {
    // Answers with the uid the backend found for the call, so the reply itself shows who the
    // caller was taken to be.
    backend->SetHandler("whoami", [](const Json&, const Context& context) { return Json(context.Uid.value_or("nobody")); });
    EXPECT_EQ(Await(functions->GetHttpsCallable("whoami").CallAsync()).Data(), "nobody");
    EXPECT_FALSE(backend->CallsTo("whoami")[0].HadIdToken);

    auto user = SignIn();
    EXPECT_EQ(Await(functions->GetHttpsCallable("whoami").CallAsync()).Data(), user->UserId());
    // An expired token is refreshed before the call goes out.
    AdvanceClock(2h);
    EXPECT_EQ(Await(functions->GetHttpsCallable("whoami").CallAsync()).Data(), user->UserId());
    EXPECT_EQ(backend->CallsTo("whoami").back().Uid, user->UserId());

    // The backend refuses a token it no longer honours.
    backend->Users().RevokeRefreshTokens(user->UserId());
    AdvanceClock(5s);
    auto refused = FunctionsFailure(FailureOf(functions->GetHttpsCallable("whoami").CallAsync()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->ErrorCode(), FunctionsErrorCode::Unauthenticated);
}

TEST_F(HttpsCallableTest, RepliesAndFailuresArriveOffTheMainThread) {
    // Atomic because the continuations may run on several workers at the same time.
    std::atomic<int> offMain{0};
    auto check = [&](rt::Task<HttpsCallableResult> t) {
        t.Exception();
        if (!rt::IsMainThread() && rt::ThreadPool::IsPoolThread()) ++offMain;
    };
    // The backend answers on this (the main) thread: by a release and by the engine's clock.
    backend->SetHold("echo", true);
    // No handler is set for this name, so its release takes the failure path, while "echo" and
    // "slow" take the success path.
    backend->SetHold("missing", true);
    backend->SetDelay("slow", 50);
    backend->SetReply("slow", 1);
    auto held = functions->GetHttpsCallable("echo").CallAsync(Json{{"a", 1}}).ContinueWith(check);
    auto missing = functions->GetHttpsCallable("missing").CallAsync().ContinueWith(check);
    auto slow = functions->GetHttpsCallable("slow").CallAsync().ContinueWith(check);
    backend->ReleaseHeld("echo");
    backend->ReleaseHeld("missing");
    // The delay is 50, so this single step makes the "slow" answer due.
    rt::Timers().AdvanceBy(50);
    Await(held);
    Await(missing);
    Await(slow);
    // The three continuations have been awaited by now, so the count is final.
    EXPECT_EQ(offMain, 3);
}

TEST_F(HttpsCallableTest, FailuresCarryTheCallableCodeAndMessage) {
    backend->SetFailure("fails", FunctionsErrorCode::FailedPrecondition, "not yet", Json{{"retryAfter", 5}});
    auto failed = FunctionsFailure(FailureOf(functions->GetHttpsCallable("fails").CallAsync()));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->ErrorCode(), FunctionsErrorCode::FailedPrecondition);
    EXPECT_EQ(failed->Message(), "not yet");
    EXPECT_EQ(failed->Details(), (Json{{"retryAfter", 5}}));
    backend->ClearFailure("fails");

    // Covers both ways a handler can fail: a FunctionsException keeps its code on the way to the
    // caller, while another exception is reduced to a plain Internal error.
    backend->SetHandler("throws", [](const Json& data, const Context&) -> Json {
        if (data.contains("own")) throw FunctionsException(FunctionsErrorCode::AlreadyExists, "taken");
        throw std::runtime_error("server bug with private detail");
    });
    auto own = FunctionsFailure(FailureOf(functions->GetHttpsCallable("throws").CallAsync(Json{{"own", 1}})));
    EXPECT_EQ(own->ErrorCode(), FunctionsErrorCode::AlreadyExists);
    auto hidden = FunctionsFailure(FailureOf(functions->GetHttpsCallable("throws").CallAsync()));
    EXPECT_EQ(hidden->ErrorCode(), FunctionsErrorCode::Internal);
    // The text of the runtime_error must not reach the caller; just the name of the code does.
    EXPECT_EQ(hidden->Message(), "INTERNAL");

    // No function was scripted under this name.
    auto missing = FunctionsFailure(FailureOf(functions->GetHttpsCallable("nope").CallAsync()));
    EXPECT_EQ(missing->ErrorCode(), FunctionsErrorCode::NotFound);

    // A body that is not JSON must also end as a FunctionsException, not as a parse error that
    // escapes to the caller.
    backend->SetRawReply("garbled", "<html>bad gateway</html>");
    auto garbled = FunctionsFailure(FailureOf(functions->GetHttpsCallable("garbled").CallAsync()));
    EXPECT_EQ(garbled->ErrorCode(), FunctionsErrorCode::Internal);

    // Here the call does not reach the backend at all, yet the caller still gets the same
    // exception type, with the connection's message.
    backend->SetOffline(true);
    auto offline = FunctionsFailure(FailureOf(functions->GetHttpsCallable("echo").CallAsync()));
    EXPECT_EQ(offline->ErrorCode(), FunctionsErrorCode::Internal);
    EXPECT_EQ(offline->Message(), "The Internet connection appears to be offline.");
    backend->SetOffline(false);

    // Values JSON cannot carry fail before anything is sent.
    size_t before = backend->Calls().size();
    // The JSON library would write NaN as null, so without a check before sending the function
    // would receive a changed value.
    auto invalid = FunctionsFailure(FailureOf(functions->GetHttpsCallable("echo").CallAsync(Json{{"x", std::nan("")}})));
    EXPECT_EQ(invalid->ErrorCode(), FunctionsErrorCode::InvalidArgument);
    // An unchanged count shows that the request was refused on the client side.
    EXPECT_EQ(backend->Calls().size(), before);
}

TEST_F(HttpsCallableTest, DelayedHeldAndNeverCompletingCalls) {
    backend->SetDelay("echo", 100);
    auto delayed = functions->GetHttpsCallable("echo").CallAsync(Json{{"d", 1}});
    EXPECT_EQ(backend->CallsTo("echo").size(), 1u); // arrived at once, answered later
    // 99 is one short of the delay of 100, so the two steps test both sides of the moment the
    // answer is due.
    rt::Timers().AdvanceBy(99);
    Frame(); // every worker has finished: only the clock can answer now
    EXPECT_FALSE(delayed.IsCompleted());
    rt::Timers().AdvanceBy(1);
    EXPECT_EQ(Await(delayed).Data(), (Json{{"d", 1}}));

    backend->SetHold("hang", true);
    backend->SetReply("hang", "late");
    auto hung = functions->GetHttpsCallable("hang").CallAsync();
    // Frames alone do not answer a held call, however many pass; it stays counted as held until
    // ReleaseHeld lets it go.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FALSE(hung.IsCompleted());
    EXPECT_EQ(backend->HeldCount("hang"), 1u);
    EXPECT_EQ(backend->ReleaseHeld("hang"), 1u);
    EXPECT_EQ(Await(hung).Data(), "late");
}

} // namespace
} // namespace platform::backend
