/*
 * Exercises web requests end to end: an engine fixture runs frames while a loopback server
 * answers, so requests pass through the real worker thread and frame loop. The usual path is to
 * send a request, pump frames until it is done, and compare result, error text, code and body; the
 * abort and shutdown tests cut a request short instead. A shared fixture supplies the server's
 * routes, including ones that hold an answer back, and a recording handler shows which blocks
 * arrive and on which thread. The HTTPS test stands apart with servers of its own.
 */
#include "engine/WebRequest.h"

#include "engine/DownloadHandlerBuffer.h"
#include "engine/DownloadHandlerFile.h"
#include "engine/DownloadHandlerScript.h"
#include "engine/Engine.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "runtime/Exceptions.h"
#include "runtime/Threading.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <sstream>
#include <thread>

using namespace engine;
using engine::testing::EngineFixture;
using engine::testing::LoopbackHttpServer;
using engine::testing::PumpFramesUntil;
namespace fs = std::filesystem;

namespace {

// 256 KiB that differ from byte to byte, so that a lost or reordered block shows.
std::string BigBody() {
    // The step of 7 walks through all 26 letters before repeating, and i / 1000 shifts that
    // pattern every 1000 bytes. Byte 1 is 'h'; byte 1000 is also 'h', where the plain pattern
    // would give 'g'.
    std::string body(256 * 1024, '\0');
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + (i * 7 + i / 1000) % 26);
    return body;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Records what arrives and where.
class RecordingHandler final : public DownloadHandlerScript {
public:
    RecordingHandler() = default;
    explicit RecordingHandler(size_t bufferSize) : DownloadHandlerScript(bufferSize) {}

    std::vector<std::string> blocks;
    std::uint64_t contentLength = 0;
    int completions = 0;
    bool offMainThread = false;
    // How many blocks are accepted before one is refused; the default refuses none.
    size_t refuseAfter = SIZE_MAX;

protected:
    bool ReceiveData(std::string_view block) override {
        // Kept as a flag for the test to check after the request is done, since this may run on
        // another thread.
        if (!rt::IsMainThread()) offMainThread = true;
        if (completions) ADD_FAILURE() << "block after completion";
        // The view points into the caller's buffer, so the block is copied. It is recorded before
        // the refusal check: with refuseAfter at 0 the first block is stored, 1 > 0 holds, and it
        // is refused.
        blocks.emplace_back(block);
        if (blocks.size() > refuseAfter) {
            // The queue takes this text as the request's error in place of its general one.
            SetError("the handler is full");
            return false;
        }
        return true;
    }
    void ReceiveContentLengthHeader(std::uint64_t length) override { contentLength = length; }
    // Counted rather than flagged, so that a second completion would show.
    void CompleteContent() override { ++completions; }
};

// A server handler that stalls until released (at most a minute): nothing holds it on purpose, so its
// transfer counts as work in flight, as one on a slow network does.
class Stall {
public:
    // The count goes up before the wait, so WaitEntered can return while this thread is still
    // held. Once released, the flag stays set and later calls pass straight through.
    void Enter() {
        std::unique_lock lock(_mutex);
        ++_entered;
        _changed.notify_all();
        _changed.wait_for(lock, std::chrono::minutes(1), [this] { return _released; });
    }
    // Counts entries since construction, not since the last call, so a caller that waits
    // repeatedly must raise the number. It returns after a minute even if the count was not
    // reached.
    void WaitEntered(int count) {
        std::unique_lock lock(_mutex);
        _changed.wait_for(lock, std::chrono::minutes(1), [this, count] { return _entered >= count; });
    }
    void Release() {
        std::lock_guard lock(_mutex);
        _released = true;
        _changed.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    int _entered = 0;
    bool _released = false;
};

// Boots an engine beside a loopback server. The routes are registered before the server starts,
// and their handlers use the fixture's own members, so those must outlive the server.
class EngineWebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = http.server();
        s.Get("/stalls-before", [this](const httplib::Request&, httplib::Response& res) {
            stall.Enter();
            res.set_content("late", "text/plain");
        });
        // Sends the headers with the full length and the first 4096 bytes, then stalls inside the
        // first call. The client is thus left partway through a body whose size it knows.
        s.Get("/stalls-midway", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(big.size(), "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         sink.write(big.data() + offset, std::min<size_t>(length, 4096));
                                         if (offset == 0) stall.Enter();
                                         return true;
                                     });
        });
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Greeting", "hi");
            res.set_content("hello world", "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            http.HoldUntilReleased(60.0); // far longer than any bound below, on any machine
            res.set_content("late", "text/plain");
        });
        s.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(big.size(), "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // Small pieces: the body reaches the client over many reads.
                                         size_t n = std::min<size_t>(length, 8192);
                                         // The provider is called again with a higher offset until
                                         // the whole length is sent: 262144 bytes in pieces of up
                                         // to 8192 take at least 32 calls.
                                         sink.write(big.data() + offset, n);
                                         return true;
                                     });
        });
        s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        // Joins method, X-Test, Content-Type and body with spaces, so one string comparison checks
        // all four.
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + " " + req.get_header_value("X-Test") + " " +
                                req.get_header_value("Content-Type") + " " + req.body,
                            "text/plain");
        });
        http.Start();
        fx.Boot();
    }

    // Sends and pumps frames until the request is done (bounded).
    void SendAndWait(const std::shared_ptr<WebRequest>& request) {
        request->SendWebRequest();
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(PumpFramesUntil(fx, [&] { return request->isDone(); })) << request->url();
    }

    // Runs before the members are destroyed, so a stalled server thread is let go before the
    // server is torn down.
    void TearDown() override { stall.Release(); }

    // Members are destroyed in reverse order: the engine first, then the server, and last the
    // stall and the body that the server's handlers use.
    const std::string big = BigBody();
    Stall stall;
    LoopbackHttpServer http;
    EngineFixture fx;
};

// Pins down when a request completes: not when the network is done, but inside a later frame, and
// exactly once.
TEST_F(EngineWebRequestTest, SuccessCompletesInTheFrameLoopWithBodyHeadersAndCode) {
    auto request = WebRequest::Get(http.Url("/hello"));
    int completions = 0;
    auto operation = request->SendWebRequest();
    operation->completed += [&](AsyncOperation& op) {
        ++completions;
        EXPECT_TRUE(fx.engine().InFrame());
        EXPECT_EQ(&op, operation.get());
    };
    // The answer is there long before any frame runs; it still waits for the frame loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // No frame has run since the send, so even an answer that has fully arrived must not show yet.
    EXPECT_FALSE(request->isDone());
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(request->result(), WebRequest::Result::InProgress);

    ASSERT_TRUE(PumpFramesUntil(fx, [&] { return request->isDone(); }));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(operation->webRequest(), request);
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->downloadHandler()->text(), "hello world");
    EXPECT_TRUE(request->downloadHandler()->isDone());
    // The server sent X-Greeting; the lookup ignores case.
    EXPECT_EQ(request->GetResponseHeader("x-greeting"), "hi");
    EXPECT_EQ(request->GetResponseHeader("Content-Type"), "text/plain");
    EXPECT_EQ(request->downloadedBytes(), 11u);
    // A request can be sent only once, and its address is fixed from then on.
    EXPECT_THROW(request->SendWebRequest(), rt::InvalidOperationException);
    EXPECT_THROW(request->SetUrl("http://127.0.0.1/"), rt::InvalidOperationException);
}

// Walks one table through the ways a request can end. A 404 is a protocol error that keeps its
// code and body, while failures without an answer are connection errors with code 0.
TEST_F(EngineWebRequestTest, FailuresCarryTheirKindErrorTextAndCode) {
    struct Case {
        std::string name, url;
        int timeout;
        WebRequest::Result result;
        std::string error;
        long code;
        std::string body;
    };
    // Nothing listens on this port, so the connection is refused at once rather than timing out.
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/x";
    // The ftp address is turned down by the protocol list given to libcurl before any connection
    // is made. The redirect reports 200 because the final answer's status replaces that of the
    // redirect.
    std::vector<Case> cases = {
        {"not found", http.Url("/missing"), 0, WebRequest::Result::ProtocolError, "HTTP/1.1 404 Not Found", 404, "nope"},
        {"refused", refused, 0, WebRequest::Result::ConnectionError, "Cannot connect to destination host", 0, ""},
        {"timeout", http.Url("/slow"), 1, WebRequest::Result::ConnectionError, "Request timeout", 0, ""},
        {"not a web address", "ftp://127.0.0.1/x", 0, WebRequest::Result::ConnectionError, "Unsupported protocol", 0, ""},
        {"redirect followed", http.Url("/redirect"), 0, WebRequest::Result::Success, "", 200, "hello world"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = WebRequest::Get(c.url);
        request->SetTimeout(c.timeout);
        auto started = std::chrono::steady_clock::now();
        SendAndWait(request);
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->error(), c.error);
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_EQ(request->downloadHandler()->text(), c.body);
        // The timeout is 1 second and the server holds its answer for 60, so a bound of 30 tells
        // them apart even on a slow machine.
        if (c.timeout > 0) {
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30)); // not the held minute
        }
    }
    EXPECT_STREQ(ToString(WebRequest::Result::InProgress), "InProgress");
    EXPECT_STREQ(ToString(WebRequest::Result::Success), "Success");
    EXPECT_STREQ(ToString(WebRequest::Result::ConnectionError), "ConnectionError");
    EXPECT_STREQ(ToString(WebRequest::Result::ProtocolError), "ProtocolError");
    EXPECT_STREQ(ToString(WebRequest::Result::DataProcessingError), "DataProcessingError");
}

// Covers the file handler, which gets its blocks on the worker: a full download, a failed
// connection and a file that cannot be created.
TEST_F(EngineWebRequestTest, BodiesStreamToAFile) {
    auto path = fx.DataPath() / "big.bin";
    auto request = WebRequest::Get(http.Url("/big"));
    request->SetDownloadHandler(DownloadHandlerFile::Create(path));
    SendAndWait(request);
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    EXPECT_EQ(request->downloadedBytes(), big.size());
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
    // Compared as a bool, so that a mismatch does not print two bodies of 256 KiB.
    EXPECT_TRUE(ReadAll(path) == big);

    // A failed transfer leaves no file behind when asked.
    auto lost = fx.DataPath() / "lost.bin";
    auto failing = WebRequest::Get("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/x");
    auto handler = DownloadHandlerFile::Create(lost);
    handler->SetRemoveFileOnAbort(true);
    failing->SetDownloadHandler(handler);
    SendAndWait(failing);
    EXPECT_EQ(failing->result(), WebRequest::Result::ConnectionError);
    EXPECT_FALSE(fs::exists(lost));

    // A file that cannot be written is a data-processing error.
    auto unwritable = WebRequest::Get(http.Url("/hello"));
    unwritable->SetDownloadHandler(DownloadHandlerFile::Create(fx.DataPath() / "no-such-dir" / "f.txt"));
    SendAndWait(unwritable);
    // The server answers this request with 200, yet the handler's failure decides the result. The
    // error names the file without its directory.
    EXPECT_EQ(unwritable->result(), WebRequest::Result::DataProcessingError);
    EXPECT_EQ(unwritable->error(), "Cannot create the file f.txt");
}

TEST_F(EngineWebRequestTest, BodiesStreamBlockByBlockToAHandlerOnTheMainThread) {
    auto handler = std::make_shared<RecordingHandler>();
    auto request = WebRequest::Get(http.Url("/big"));
    request->SetDownloadHandler(handler);
    SendAndWait(request);
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    EXPECT_FALSE(handler->offMainThread);
    // The exact number of blocks depends on how the reads fall, so the test asks just for more
    // than one and checks the joined content.
    EXPECT_GT(handler->blocks.size(), 1u);
    EXPECT_EQ(handler->contentLength, big.size());
    EXPECT_EQ(handler->completions, 1);
    std::string joined;
    for (auto& block : handler->blocks) joined += block;
    EXPECT_TRUE(joined == big);

    // A handler that refuses a block ends the request with its reason.
    auto refusing = std::make_shared<RecordingHandler>();
    refusing->refuseAfter = 0;
    auto refused = WebRequest::Get(http.Url("/big"));
    refused->SetDownloadHandler(refusing);
    SendAndWait(refused);
    // The refusal also sets the abort flag, but the request must report the handler's reason and
    // not "Request aborted".
    EXPECT_EQ(refused->result(), WebRequest::Result::DataProcessingError);
    EXPECT_EQ(refused->error(), "the handler is full");
    // The handler is completed once even though it refused the body, so it can rely on that call
    // to clean up.
    EXPECT_EQ(refusing->completions, 1);
}

TEST_F(EngineWebRequestTest, AHandlerWithABufferGetsBlocksOfAtMostItsSize) {
    auto handler = std::make_shared<RecordingHandler>(1024);
    EXPECT_EQ(handler->MaxBlockSize(), 1024u);
    auto request = WebRequest::Get(http.Url("/big"));
    request->SetDownloadHandler(handler);
    SendAndWait(request);
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    // 262144 / 1024 = 256 blocks at the least. There may be more, because each network block is
    // cut up separately and can end in a shorter piece.
    ASSERT_GE(handler->blocks.size(), big.size() / 1024);
    std::string joined;
    for (auto& block : handler->blocks) {
        EXPECT_LE(block.size(), 1024u);
        EXPECT_FALSE(block.empty());
        joined += block;
    }
    EXPECT_TRUE(joined == big);
    // A buffer of no size is rejected by the constructor, before any request is involved.
    EXPECT_THROW(RecordingHandler(0), rt::ArgumentOutOfRangeException);
}

TEST_F(EngineWebRequestTest, PostsCarryMethodHeadersAndBody) {
    auto request = WebRequest::Post(http.Url("/echo"), "a=1&b=2");
    request->SetRequestHeader("X-Test", "first");
    request->SetRequestHeader("x-test", "second"); // same name: replaced
    SendAndWait(request);
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    EXPECT_EQ(request->downloadHandler()->text(), "POST second application/x-www-form-urlencoded a=1&b=2");
    // A line break in a value would start a header line of its own, so it is rejected. On a
    // request already sent the state error comes first; on a fresh one the argument error shows.
    EXPECT_THROW(request->SetRequestHeader("X-Bad", "a\r\nInjected: 1"), rt::InvalidOperationException);
    auto fresh = WebRequest::Get(http.Url("/hello"));
    EXPECT_THROW(fresh->SetRequestHeader("X-Bad", "a\r\nInjected: 1"), rt::ArgumentException);
}

TEST_F(EngineWebRequestTest, FileAddressesWork) {
    auto path = fx.DataPath() / "local.txt";
    { std::ofstream(path) << "local text"; }
    // The stream above was a temporary, so the text is flushed and the file closed before the
    // request reads it.
    auto request = WebRequest::Get("file://" + path.string());
    SendAndWait(request);
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    EXPECT_EQ(request->downloadHandler()->text(), "local text");

    auto missing = WebRequest::Get("file://" + (fx.DataPath() / "absent.txt").string());
    SendAndWait(missing);
    // Reading a local file has no status code, so a missing one comes back as a connection error
    // with its own text instead of as a 404.
    EXPECT_EQ(missing->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(missing->error(), "Cannot read the file");
}

// The first half aborts a request through its own method, the second by shutting the engine down
// under it.
TEST_F(EngineWebRequestTest, AbortEndsARunningRequestAndShutdownDoesNotWait) {
    auto request = WebRequest::Get(http.Url("/slow"));
    request->SendWebRequest();
    fx.Frame();
    request->Abort();
    ASSERT_TRUE(PumpFramesUntil(fx, [&] { return request->isDone(); }, 30.0));
    // An abort shares its result with real connection failures; the error text is what sets it
    // apart.
    EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(request->error(), "Request aborted");

    // Nobody holds this one: the engine keeps it running, and shutting down aborts it without waiting for it.
    WebRequest::Get(http.Url("/slow"))->SendWebRequest();
    fx.Frame();
    // Started after the frame, so just the shutdown is timed.
    auto started = std::chrono::steady_clock::now();
    fx.Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30)); // not the held minute
}

// A transfer still running when the engine shuts down after frames (its server stalls before answering or
// midway through the body, and nothing holds it on purpose) is aborted at once: the shutdown does not wait
// for it, its handler and its completion hear nothing, not in the next engine either, and a file it was
// writing is removed as asked.
TEST_F(EngineWebRequestTest, TheShutdownAbortsTransfersStillRunningAtOnce) {
    // Where the body goes. The buffer and the script handler are fed on the main thread, the file
    // handler on the worker, so a shutdown has to stop both routes.
    enum class Into { Buffer, MainThreadHandler, File };
    struct Case {
        const char* name;
        const char* path;
        Into into;
    };
    const Case cases[] = {
        {"before any answer", "/stalls-before", Into::Buffer},
        {"midway through a body streamed to the main thread", "/stalls-midway", Into::MainThreadHandler},
        {"midway through a body written to a file", "/stalls-midway", Into::File},
    };
    // SetUp has already booted an engine, while each case below boots and shuts down its own.
    fx.Shutdown();
    // Runs to 1, 2 and 3 over the cases, matching the stall's running count; the stall is not
    // released until TearDown.
    int entered = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx.Boot();
        // A shutdown that waited would give up after this and log an error.
        fx.engine().SetWorkWaitLimitSeconds(5);
        fx.Frame();
        auto request = WebRequest::Get(http.Url(c.path));
        auto recording = std::make_shared<RecordingHandler>();
        const auto file = fx.DataPath() / "stalled.bin";
        if (c.into == Into::MainThreadHandler) request->SetDownloadHandler(recording);
        if (c.into == Into::File) {
            auto handler = DownloadHandlerFile::Create(file);
            handler->SetRemoveFileOnAbort(true);
            request->SetDownloadHandler(handler);
        }
        int completions = 0;
        request->SendWebRequest()->completed += AsyncOperation::Handler([&](AsyncOperation&) { ++completions; });
        // Returns once the server's handler is inside the stall, so the transfer is under way when
        // the shutdown begins.
        stall.WaitEntered(++entered);
        // Lines logged before this point must not count against the shutdown.
        fx.ClearLines();
        fx.Shutdown();
        EXPECT_EQ(fx.CountLines(LogType::Error), 0u) << "the shutdown waited for the transfer";
        // The request stays as it was: the queue drops its operations on shutdown instead of
        // applying an outcome to them.
        EXPECT_FALSE(request->isDone());
        EXPECT_EQ(request->result(), WebRequest::Result::InProgress);
        EXPECT_FALSE(fs::exists(file));

        // A second engine runs a few frames, so a block or completion carried over from the first
        // would be caught by the checks below.
        fx.Boot();
        fx.Frames(3);
        fx.Shutdown();
        EXPECT_EQ(completions, 0);
        // The first 4096 bytes may have reached the client, but no frame ran between the send and
        // the shutdown to deliver them.
        EXPECT_TRUE(recording->blocks.empty());
        EXPECT_EQ(recording->completions, 0);
    }
}

} // namespace

// Trust and name are checked separately: a known certificate is not enough when the address uses a
// host name the certificate does not cover.
TEST(EngineHttpsWebRequestTest, AnHttpsPageIsReachedOnlyUnderATrustedCertificateWithVerificationOn) {
    LoopbackHttpServer https(LoopbackHttpServer::Scheme::Https);
    https.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
    https.Start();
    EngineFixture fx;
    fx.Boot();
    // Uses EXPECT because ASSERT macros cannot leave a function that returns a value.
    auto fetch = [&](const std::string& url) {
        auto request = WebRequest::Get(url);
        request->SendWebRequest();
        EXPECT_TRUE(PumpFramesUntil(fx, [&] { return request->isDone(); })) << url;
        return request;
    };
    struct Case {
        std::string name, trusted, url;
        WebRequest::Result result;
    };
    // A certificate of another server proves nothing about this one.
    LoopbackHttpServer other(LoopbackHttpServer::Scheme::Https);
    // The second server is not started; it only lends its certificate. The last case reaches the
    // same server and port as the one before it, under another host name.
    for (const auto& c : std::vector<Case>{
             {"nothing trusted", "", https.Url("/hello"), WebRequest::Result::ConnectionError},
             {"another server's certificate", other.CertificatePem(), https.Url("/hello"), WebRequest::Result::ConnectionError},
             {"its own certificate", https.CertificatePem(), https.Url("/hello"), WebRequest::Result::Success},
             {"its certificate under a name it was not made for", https.CertificatePem(),
              "https://localhost:" + std::to_string(https.port()) + "/hello", WebRequest::Result::ConnectionError},
         }) {
        SCOPED_TRACE(c.name);
        // A static setting, not one of a single request, so it is set before the request is made.
        WebRequest::SetTrustedCertificates(c.trusted);
        auto request = fetch(c.url);
        EXPECT_EQ(request->result(), c.result) << request->error();
        if (c.result == WebRequest::Result::Success) { EXPECT_EQ(request->downloadHandler()->text(), "secure"); }
    }
    // Put back so that the last case's certificate does not carry over into tests run later in the
    // same process.
    WebRequest::SetTrustedCertificates("");
}
