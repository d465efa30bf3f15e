/*
 * Runs PasswordChecker against a real HTTP server on the loopback network and checks both its
 * verdict and what it sends. SetUp installs a handler that records each request and replies with
 * answer and status, UseService points the deployment setting at a base address, and Check starts
 * one check and pumps frames until it is done. The server's handler and the test body share
 * requests, answer and status, so these are used under mutex once the server runs.
 */
#include "sdk/Scripts/Account/PasswordChecker.h"

#include "engine/GameObject.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "platform/deployment/DeploymentSettings.h"
#include "runtime/Crypto.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Account {
namespace {

constexpr const char* kPassword = "correct horse battery staple";

// The range service on the loopback network: it records every request line it is sent and answers
// `answer` (or `status`).
class PasswordCheckerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        http.server().Get(R"(.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            std::string seen = req.method + " " + req.target;
            // Headers are recorded too, so the later search for the suffix and the password covers
            // them as well as the request line.
            for (const auto& [name, value] : req.headers) seen += "\n" + name + ": " + value;
            requests.push_back(seen);
            res.status = status;
            res.set_content(answer, "text/plain");
        });
        http.Start();
        fx.Boot();
        checker = engine::GameObject::Create("Checker")->AddComponent<PasswordChecker>();
    }
    void TearDown() override {
        fx.Shutdown();
        http.Stop();
        platform::deployment::DeploymentSettings::ResetForTesting();
    }
    void UseService(const std::string& base) {
        auto overrideFile = fx.DataPath() / "deployment-override.json";
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before Configure is given its path.
        std::ofstream(overrideFile) << R"({"passwordRangeServiceUrl": ")" << base << R"("})";
        platform::deployment::DeploymentSettings::Sources sources;
        sources.overrideFile = overrideFile;
        platform::deployment::DeploymentSettings::Configure(sources);
    }
    // Checks the password against the loopback service; whether it counted as secure.
    bool Check(const std::string& password) {
        checker->CheckPassword(password);
        // done is still true from the previous case unless CheckPassword clears it; without that,
        // the wait below would end at once with the old verdict.
        EXPECT_FALSE(checker->IsDone());
        EXPECT_TRUE(engine::testing::PumpFramesUntil(fx, [&] { return checker->IsDone(); }));
        return checker->PasswordIsSecure();
    }

    static std::string Digest() { return rt::ToHex(rt::Sha1(kPassword), true); }

    engine::testing::LoopbackHttpServer http;
    std::mutex mutex;
    std::vector<std::string> requests;
    std::string answer;
    int status = 200;
    PasswordChecker* checker = nullptr;
};

TEST_F(PasswordCheckerTest, ABreachNeedsTheExactUpperCaseSuffixAndOnlyFiveDigitsAreSent) {
    // The base address ends in a slash, so the expected "GET /range/" also shows that
    // CheckPassword strips it.
    UseService(http.Url("/"));
    const std::string suffix = Digest().substr(5);
    std::string lower = suffix;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Case {
        const char* what;
        std::string answer;
        int status;
        bool secure;
    };
    const Case cases[] = {
        {"the suffix among others", "0000000000000000000000000000000000A:3\r\n" + suffix + ":42\r\nFFFF:1", 200, false},
        {"the suffix in lower case", lower + ":42\n", 200, true},
        {"a longer line", suffix + "0:42\n", 200, true},
        {"a shorter line", suffix.substr(1) + ":42\n", 200, true},
        {"no lines", "", 200, true},
        {"a failing service", suffix + ":42", 503, false}, // read like any answer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::lock_guard lock(mutex);
            answer = c.answer;
            status = c.status;
            requests.clear();
        }
        // The mutex is free during the check: the handler needs it to reply, so holding it here
        // would stall the wait.
        EXPECT_EQ(Check(kPassword), c.secure);
        std::lock_guard lock(mutex);
        // ASSERT ends the test here if nothing was recorded, since the next lines index
        // requests[0].
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].substr(0, requests[0].find('\n')), "GET /range/" + Digest().substr(0, 5));
        EXPECT_EQ(requests[0].find(suffix), std::string::npos);
        EXPECT_EQ(requests[0].find(kPassword), std::string::npos);
    }
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "This password was breached 42 times!"));
    for (const auto& line : fx.Lines()) EXPECT_EQ(line.message.find(kPassword), std::string::npos) << line.message;
}

TEST_F(PasswordCheckerTest, AConnectionErrorCountsAsSecure) {
    // Nothing should be listening on an unused port, so the request fails to connect instead of
    // getting a reply.
    UseService("http://127.0.0.1:" + std::to_string(engine::testing::LoopbackHttpServer::UnusedPort()));
    EXPECT_TRUE(Check(kPassword));
    EXPECT_TRUE(checker->IsDone());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "PasswordChecker: GetRequest() => Network Error."));
}

} // namespace
} // namespace VantorSDK::Scripts::Account
