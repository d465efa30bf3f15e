/*
 * Runs the web view against a real loopback server and checks the exact lines its callbacks
 * produce, which pages join the history and what Authorization header the server saw. Server
 * handlers run on the server's own threads, so what they record is guarded by a mutex, while
 * callbacks arrive on the main thread as frames are pumped. Further tests check address parsing,
 * the scripted view, and the bridge that carries page messages over another thread. The last one
 * uses an https server, as custom headers are sent only there.
 */
#include "platform/webview/DeviceWebView.h"
#include "platform/webview/JavascriptBridge.h"
#include "platform/webview/PageAddress.h"
#include "platform/webview/ScriptedWebView.h"

#include "engine/Clock.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "runtime/Threading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using engine::testing::EngineFixture;
using engine::testing::LoopbackHttpServer;
using platform::webview::DeviceWebView;
using platform::webview::IJavascriptProxy;
using platform::webview::PageAddress;
using platform::webview::ScriptedWebView;
using platform::webview::WebViewCallbacks;

namespace {

// Every callback as "name: text", in order.
struct CallbackRecord {
    std::vector<std::string> lines;
    // The functions made here keep a pointer to this record, so it must stay in place for as long
    // as a view may call them.
    WebViewCallbacks Callbacks() {
        auto to = [this](std::string name) {
            return [this, name](const std::string& text) { lines.push_back(name + ": " + text); };
        };
        // The names are attached by position, so this order must be that of the members in
        // WebViewCallbacks.
        return {to("message"), to("error"), to("httpError"), to("loaded"), to("started"), to("hooked"), to("cookies")};
    }
};

class DeviceWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Notes the header of each request, an empty string when there was none, so the list also
        // tells how many requests arrived.
        http.server().Get("/page/", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            seenAuthorization.push_back(req.get_header_value("Authorization"));
            res.set_header("Set-Cookie", "session=abc123; Path=/");
            res.set_content("<html></html>", "text/html");
        });
        // The location has no scheme or host, so the view must resolve it against the server's
        // address.
        http.server().Get("/elsewhere", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/page/?from=redirect");
        });
        http.server().Get("/hook", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("msgcenter://close");
        });
        // Redirects to itself, so only the view's own limit ends the load.
        http.server().Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        http.Start();
        fx.Boot();
        view = std::make_shared<DeviceWebView>();
        view->Init(record.Callbacks(), {});
    }

    // Frames until the record holds that many lines (the transfers answer in real time).
    bool WaitForLines(size_t count) {
        // Asks for at least that many lines; the tests compare the whole list afterwards, which
        // shows a line too many.
        return engine::testing::PumpFramesUntil(fx, [&] { return record.lines.size() >= count; });
    }

    // Before the server: its handlers write here until it has stopped.
    std::mutex mutex;
    std::vector<std::string> seenAuthorization;
    LoopbackHttpServer http;
    EngineFixture fx;
    // Declared before the view and so destroyed after it, since the view's callbacks write here.
    CallbackRecord record;
    std::shared_ptr<DeviceWebView> view;
};

} // namespace

TEST(PageAddressTest, SchemesHostsAndRedirectTargets) {
    EXPECT_EQ(PageAddress::SchemeOf("HTTPS://Nc.Example/x"), "https");
    EXPECT_EQ(PageAddress::SchemeOf("msgcenter://close"), "msgcenter");
    EXPECT_EQ(PageAddress::SchemeOf("/relative"), "");
    EXPECT_EQ(PageAddress::HostOf("https://Nc.Example:8443/x?y"), "nc.example");
    // The part before "@" is user information, not the host, though it looks like one; such an
    // address yields no host and so can never be permitted.
    EXPECT_EQ(PageAddress::HostOf("https://nc.example@evil.example/"), "");
    EXPECT_EQ(PageAddress::HostOf("about:blank"), "");
    struct Case {
        const char *base, *location, *expected;
    };
    // From top to bottom: a full address replaces the base; "//" keeps only the scheme; "/" keeps
    // scheme, host and port; a bare name replaces the last part of the path and drops the query,
    // so "/x/y?q" with "z" gives "/x/z"; a base without a path gets a slash first.
    for (const Case& c : std::vector<Case>{{"http://a.test/x/y?q", "https://b.test/z", "https://b.test/z"},
                                           {"https://a.test/x/y", "//b.test/z", "https://b.test/z"},
                                           {"http://a.test:81/x/y?q", "/z?w", "http://a.test:81/z?w"},
                                           {"http://a.test/x/y?q", "z", "http://a.test/x/z"},
                                           {"http://a.test", "z", "http://a.test/z"}}) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(PageAddress::Resolve(c.base, c.location), c.expected);
    }
}

TEST_F(DeviceWebViewTest, PagesLoadFailOrAreHookedAndOnlyLoadedPagesJoinTheHistory) {
    // A port nobody listens on gives a failed connection rather than an HTTP answer, and so the
    // error callback.
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/x";
    struct Case {
        std::string name, url;
        std::vector<std::string> lines;
    };
    // The cases run in this order on one view, so its history grows through them; GoBack below
    // depends on that.
    std::vector<Case> cases = {
        {"the empty page loads without a fetch", "about:blank", {"started: about:blank", "loaded: about:blank"}},
        {"a page", http.Url("/page/?a=1"),
         {"started: " + http.Url("/page/?a=1"), "cookies: session=abc123; Path=/", "loaded: " + http.Url("/page/?a=1")}},
        {"a redirect reports its final address", http.Url("/elsewhere"),
         {"started: " + http.Url("/elsewhere"), "cookies: session=abc123; Path=/",
          "loaded: " + http.Url("/page/?from=redirect")}},
        {"not found", http.Url("/missing"), {"started: " + http.Url("/missing"), "httpError: HTTP/1.1 404 Not Found"}},
        {"a redirect to the app's scheme", http.Url("/hook"), {"started: " + http.Url("/hook"), "hooked: msgcenter://close"}},
        {"endless redirects", http.Url("/loop"), {"started: " + http.Url("/loop"), "error: Redirect limit exceeded"}},
        {"nobody listens", refused, {"started: " + refused, "error: Cannot connect to destination host"}},
        {"a link of the app's scheme is never fetched", "msgcenter://reload?x=1", {"hooked: msgcenter://reload?x=1"}},
    };
    size_t historyBefore = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record.lines.clear();
        historyBefore = view->history().size();
        view->LoadURL(c.url);
        ASSERT_TRUE(WaitForLines(c.lines.size()));
        // Two frames more than needed, so a surplus callback would be in the list before it is
        // compared.
        fx.Frames(2);
        EXPECT_EQ(record.lines, c.lines);
        bool loaded = c.lines.back().starts_with("loaded: ");
        // Only a case whose last line is "loaded" may add an entry; errors and hooked addresses
        // leave the history as it was.
        EXPECT_EQ(view->history().size(), historyBefore + (loaded ? 1 : 0));
    }
    EXPECT_TRUE(view->CanGoBack());
    record.lines.clear();
    // The history now holds the empty page, "/page/?a=1" and "/page/?from=redirect". Going back
    // drops the last and fetches the middle one again, which gives three lines: started, cookies,
    // loaded.
    view->GoBack();
    ASSERT_TRUE(WaitForLines(3));
    EXPECT_EQ(record.lines.back(), "loaded: " + http.Url("/page/?a=1"));
}

TEST_F(DeviceWebViewTest, ThePagesOwnNavigationsLoadOnlyOnAPermittedDomainAndCarryNoCustomHeaders) {
    view->AddPermittedDomain("127.0.0.1");
    view->AddCustomHeader("Authorization", "Bearer secret");
    view->PageNavigates(http.Url("/page/?n=1"));
    ASSERT_TRUE(WaitForLines(3));
    EXPECT_EQ(record.lines.back(), "loaded: " + http.Url("/page/?n=1"));
    EXPECT_EQ(view->history().size(), 1u);
    {
        std::lock_guard lock(mutex);
        // One empty entry means that one request arrived and carried no header, although one was
        // set and the domain is permitted.
        EXPECT_EQ(seenAuthorization, std::vector<std::string>{""});
    }
    record.lines.clear();
    // Neither address is fetched: the first has a web scheme but a host not permitted, the second
    // another scheme. Both are hooked through the main queue, so the lines come only once frames
    // run.
    view->PageNavigates("https://other.example/");
    view->PageNavigates("msgcenter://close");
    ASSERT_TRUE(WaitForLines(2));
    EXPECT_EQ(record.lines, (std::vector<std::string>{"hooked: https://other.example/", "hooked: msgcenter://close"}));
    EXPECT_EQ(view->history().size(), 1u);
}

TEST_F(DeviceWebViewTest, CustomHeadersGoOnlyToHttpsOnAPermittedDomainAndAStoppedLoadReportsNothing) {
    // The loopback server is http: even on a permitted domain the token stays on the device.
    view->AddPermittedDomain("127.0.0.1");
    view->AddCustomHeader("Authorization", "Bearer secret");
    view->LoadURL(http.Url("/page/"));
    ASSERT_TRUE(WaitForLines(3));
    // The redirect leads to "/page/" again and adds three lines, six in all. Only that page
    // records headers, so the server's list gets one entry from the direct load and one from the
    // redirected one.
    view->LoadURL(http.Url("/elsewhere"));
    ASSERT_TRUE(WaitForLines(6));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(seenAuthorization, (std::vector<std::string>{"", ""}));
    }
    EXPECT_TRUE(view->IsPermitted(http.Url("/x")));
    EXPECT_FALSE(view->IsPermitted("https://other.example/"));

    record.lines.clear();
    view->LoadURL(http.Url("/page/"));
    // "started" was queued by LoadURL before the stop and is still delivered. The frames after it
    // give the aborted request time to complete, and it must add nothing.
    view->Stop();
    fx.Frames(5);
    EXPECT_EQ(record.lines, (std::vector<std::string>{"started: " + http.Url("/page/")}));
}

namespace {

// The app's side of the bridge as the SDK writes it: posts each message to the main thread.
class PostingProxy : public IJavascriptProxy {
public:
    // Keeps a reference, so the list has to outlive the proxy and the calls it has queued.
    explicit PostingProxy(std::vector<std::string>& received) : _received(received) {}
    void PostMessage(const std::string& message) override {
        // Runs on the bridge's thread while the test reads the count from its own, hence the
        // atomic.
        offMain += rt::IsMainThread() ? 0 : 1;
        // The list is changed only on the main thread and needs no lock. The queued call holds a
        // bare pointer to the proxy, so the tests keep theirs alive until the queue has run.
        rt::MainQueue().Post([this, message] { _received.push_back(message); });
    }
    std::atomic<int> offMain{0};

private:
    std::vector<std::string>& _received;
};

} // namespace

TEST(ScriptedWebViewTest, PageMessagesGoByOneChannelOnlyAndTheBridgeAnswersByTheNextFrame) {
    EngineFixture fx;
    fx.Boot();
    auto view = std::make_shared<ScriptedWebView>();
    CallbackRecord record;
    view->Init(record.Callbacks(), {});
    // No interface has been added yet, so this message takes the callback; the two sent after
    // AddJavascriptInterface take the bridge.
    view->PagePostsMessage("before");
    fx.Frame();
    EXPECT_EQ(record.lines, (std::vector<std::string>{"message: before"}));

    std::vector<std::string> received;
    auto proxy = std::make_shared<PostingProxy>(received);
    view->AddJavascriptInterface(proxy);
    view->PagePostsMessage("one");
    view->PagePostsMessage("two");
    // On the fixed step the frame waits for the bridge's thread to hand the messages over.
    fx.Frames(2);
    EXPECT_EQ(received, (std::vector<std::string>{"one", "two"}));
    // Still the one line from before: messages that went over the bridge must not reach the
    // callback as well.
    EXPECT_EQ(record.lines.size(), 1u);
    EXPECT_EQ(proxy->offMain.load(), 2);
}

TEST(ScriptedWebViewTest, NavigationsOutsideThePermittedDomainsAreHooked) {
    EngineFixture fx;
    fx.Boot();
    auto view = std::make_shared<ScriptedWebView>();
    CallbackRecord record;
    view->Init(record.Callbacks(), {});
    view->AddPermittedDomain("nc.example");
    view->PageNavigates("https://nc.example/next");
    view->PageNavigates("https://other.example/");
    view->PageNavigates("msgcenter://close");
    // No frame has run since the navigations, so the scripted view has to record the load and call
    // hooked within PageNavigates itself.
    EXPECT_EQ(view->LoadedUrls(), std::vector<std::string>{"https://nc.example/next"});
    EXPECT_EQ(record.lines, (std::vector<std::string>{"hooked: https://other.example/", "hooked: msgcenter://close"}));
}

TEST(JavascriptBridgeWorkerOverlap, MessagesPostedWhileFramesRunArriveOnceEachInOrder) {
    EngineFixture fx;
    // On the real clock, messages are posted from a second thread while frames run, so the two
    // overlap in an order the test does not control.
    fx.options().clock = engine::ClockMode::Real;
    fx.Boot();
    std::vector<std::string> received;
    auto proxy = std::make_shared<PostingProxy>(received);
    constexpr int kMessages = 50;
    {
        platform::webview::JavascriptBridge bridge(proxy);
        std::thread page([&] {
            for (int i = 0; i < kMessages; ++i) bridge.Post("m" + std::to_string(i));
        });
        ASSERT_TRUE(engine::testing::PumpFramesUntil(fx, [&] { return received.size() >= kMessages; }, 120));
        // The page's thread uses the bridge by reference and must have ended before the scope
        // destroys it.
        page.join();
    }
    // The wait above accepts more than 50, so the exact count is what rules out a message
    // delivered twice; the loop then checks the order from m0 to m49.
    ASSERT_EQ(received.size(), static_cast<size_t>(kMessages));
    for (int i = 0; i < kMessages; ++i) EXPECT_EQ(received[i], "m" + std::to_string(i));
    EXPECT_EQ(proxy->offMain.load(), kMessages);
}

TEST(DeviceWebViewHttpsTest, TheTokenGoesToAnHttpsPageOfAPermittedHostAndNeverAcrossARedirect) {
    // Declared before the server, so that they outlive it: its handlers write to them from other
    // threads.
    std::mutex mutex;
    std::vector<std::string> seen; // "path: Authorization header"
    LoopbackHttpServer https(LoopbackHttpServer::Scheme::Https);
    auto record = [&](const httplib::Request& req) {
        std::lock_guard lock(mutex);
        seen.push_back(req.path + ": " + req.get_header_value("Authorization"));
    };
    https.server().Get("/page/", [&](const httplib::Request& req, httplib::Response& res) {
        record(req);
        res.set_content("<html></html>", "text/html");
    });
    https.server().Get("/moved", [&](const httplib::Request& req, httplib::Response& res) {
        record(req);
        res.set_redirect("/page/");
    });
    https.Start();
    EngineFixture fx;
    fx.Boot();
    // Lets the client accept the loopback server's certificate. The setting is static and so
    // outlasts this test's objects, which is why the last line empties it again.
    engine::WebRequest::SetTrustedCertificates(https.CertificatePem());
    struct Case {
        std::string name, path;
        bool permitted;
        std::vector<std::string> seen;
    };
    // The first two cases differ only in the permission. In the third the header goes with
    // "/moved" but not with "/page/", although both are on the same permitted host: a redirected
    // request goes without the custom headers wherever it leads.
    for (const auto& c : std::vector<Case>{
             {"a permitted host", "/page/", true, {"/page/: Bearer secret"}},
             {"a host not permitted", "/page/", false, {"/page/: "}},
             {"a redirect", "/moved", true, {"/moved: Bearer secret", "/page/: "}},
         }) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(mutex);
            seen.clear();
        }
        CallbackRecord callbacks;
        // A new view for each case, so the domain permitted in one does not carry over to the
        // next.
        auto view = std::make_shared<DeviceWebView>();
        view->Init(callbacks.Callbacks(), {});
        if (c.permitted) view->AddPermittedDomain("127.0.0.1");
        view->AddCustomHeader("Authorization", "Bearer secret");
        view->LoadURL(https.Url(c.path));
        // Waits for a line other than "started". An error would end the wait as well, and then
        // fails the comparison below instead of running into the time limit.
        ASSERT_TRUE(engine::testing::PumpFramesUntil(fx, [&] { return !callbacks.lines.empty() && !callbacks.lines.back().starts_with("started"); }));
        EXPECT_EQ(callbacks.lines.back(), "loaded: " + https.Url("/page/"));
        // The server may still be on its own thread here, so the list is read under the lock too.
        std::lock_guard lock(mutex);
        EXPECT_EQ(seen, c.seen);
    }
    engine::WebRequest::SetTrustedCertificates("");
}
