/*
 * Runs the request wrapper against a local HTTP server while pumping engine frames by hand. Send
 * starts a request, Await records how the task ended and where it resumed, and the tests check
 * that record. The failures covered are an HTTP error, a refused connection and a request sent
 * twice.
 */
#include "SharedSDK/Scripts/Extensions/WebRequestExtensions.h"

#include "engine/DownloadHandlerBuffer.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "runtime/Threading.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Extensions::WebRequestExtensions;
using engine::WebRequest;
using engine::testing::LoopbackHttpServer;
using engine::testing::PumpFramesUntil;

namespace {

// What Await saw on resuming: failure stays empty on success, and value stays false when the task
// failed.
struct Outcome {
    bool done = false;
    bool value = false;
    std::string failure;
    bool resumedOnMainThread = false;
    bool resumedInFrame = false;
};

// Awaits the wrapper as callers do and records how and where it resumed.
rt::Task<> Await(rt::Task<bool> task, Outcome* outcome) {
    std::exception_ptr error;
    try {
        bool value = co_await task;
        outcome->value = value;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            outcome->failure = e.what();
        }
    }
    outcome->resumedOnMainThread = rt::IsMainThread();
    outcome->resumedInFrame = engine::Engine::Current().InFrame();
    // Set last, because Send stops pumping frames once it is true and then reads the other fields.
    outcome->done = true;
}

class WebRequestExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        http.server().Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("fine", "text/plain"); });
        http.server().Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        // The routes are in place before the server starts taking requests.
        http.Start();
        fx.Boot();
    }

    Outcome Send(std::string url) {
        Outcome outcome;
        auto request = WebRequest::Get(std::move(url));
        // The wrapper has no time-out of its own, so the limit has to be set on the request.
        request->SetTimeout(5);
        auto watcher = Await(WebRequestExtensions::SendWebRequestAsync(request), &outcome);
        // No frame has been pumped yet, so completion must come from the frame loop and not from
        // within the send.
        EXPECT_FALSE(outcome.done) << "completed inside the send";
        EXPECT_TRUE(PumpFramesUntil(fx, [&] { return outcome.done; }));
        return outcome;
    }

    // Declared before the engine fixture and so destroyed after it, which keeps the server there
    // while the engine shuts down.
    LoopbackHttpServer http;
    engine::testing::EngineFixture fx;
};

TEST_F(WebRequestExtensionsTest, SuccessYieldsTrueOnTheMainThreadInTheFrameLoop) {
    auto outcome = Send(http.Url("/ok"));
    EXPECT_TRUE(outcome.value);
    EXPECT_EQ(outcome.failure, "");
    EXPECT_TRUE(outcome.resumedOnMainThread);
    EXPECT_TRUE(outcome.resumedInFrame);
}

TEST_F(WebRequestExtensionsTest, FailuresFailTheTaskWithTheRequestsErrorText) {
    struct Case {
        std::string url, failure;
    };
    // The first case gets a response with an error status, the second gets no response at all;
    // both carry error text, which the wrapper puts after its prefix.
    const Case cases[] = {
        {http.Url("/gone"), "download failed: HTTP/1.1 404 Not Found"},
        {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/",
         "download failed: Cannot connect to destination host"},
    };
    for (const auto& c : cases) {
        auto outcome = Send(c.url);
        EXPECT_EQ(outcome.failure, c.failure) << c.url;
        EXPECT_FALSE(outcome.value);
    }
}

TEST_F(WebRequestExtensionsTest, ANullRequestGivesFalseAtOnceAndASentOneFails) {
    auto none = WebRequestExtensions::SendWebRequestAsync(nullptr);
    // Already complete without a single frame pumped.
    ASSERT_TRUE(none.IsCompletedSuccessfully());
    EXPECT_FALSE(none.GetResult());

    auto request = WebRequest::Get(http.Url("/ok"));
    // This first send makes the wrapper's own send throw, which must come back as a failed task
    // with the exception type unchanged.
    request->SendWebRequest();
    auto again = WebRequestExtensions::SendWebRequestAsync(request);
    ASSERT_TRUE(again.IsFaulted());
    EXPECT_THROW(again.GetResult(), rt::InvalidOperationException);
    // Lets the first send finish, so that no request is still running at teardown.
    EXPECT_TRUE(PumpFramesUntil(fx, [&] { return request->isDone(); }));
}

} // namespace
