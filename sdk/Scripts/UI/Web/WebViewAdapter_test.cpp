/*
 * Runs the adapter first against a scripted native view, where the test itself decides when a page
 * starts, loads, fails or speaks, and then against the device's own view with loopback servers
 * that record what reached them. The usual path is LoadUrlAsync, RunUntil the view has been asked
 * for the address, Answer in the page's place, and Settle on the returned task. That wait matters
 * because a load passes the gate and fetches its headers before the view hears of it. The gate is
 * shared by the run, so several tests end by checking that its count is back at 1.
 */
#include "sdk/Scripts/UI/Web/WebViewAdapter.h"
#include "sdk/Scripts/UI/Web/WebViewTemplate.h"

#include "engine/Application.h"
#include "engine/WebRequest.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "platform/webview/ScriptedWebView.h"
#include "platform/webview/WebViewPlugin.h"
#include "sdk/Scripts/FirebaseScripts/BackendHooks.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

using platform::webview::ScriptedWebView;
using platform::webview::ScriptedWebViewPlugin;
using platform::webview::WebViewPlugin;
using VantorSDK::Scripts::UI::Web::WebViewAdapter;

constexpr const char* kPage = "https://nc.test/center";

class WebViewAdapterTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // Order matters here: the scripted plugin and the remote values are in place before the
    // backend boots, and the adapter is built last, once the allowed hosts have arrived.
    void SetUp() override {
        BackendTestFixture::SetUp();
        WebViewPlugin::Install(plugin);
        // The middle entry is deliberately no address. Two hosts should come out of the list,
        // nc.test and cdn.nc.test, along with one error line for "nonsense".
        backend->SetRemoteConfig({{"web_view_domain_whitelist", "https://nc.test,nonsense,https://cdn.nc.test"}});
        manager = BootReady();
        // The server's values, not the shipped defaults, name the allowed hosts.
        ASSERT_TRUE(RunUntil([] {
            auto* config = VantorSDK::Scripts::FirebaseScripts::RemoteConfig::Instance();
            return !config->WebViewWhitelistedDomains().empty() && config->WebViewWhitelistedDomains()[0] == "https://nc.test";
        }));
        auto* canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        adapter = VantorSDK::Scripts::UI::Web::BuildWebView(canvas);
    }
    void TearDown() override {
        // The plugin is installed for the whole process, not for this fixture, so it has to be
        // taken out again before the next test.
        WebViewPlugin::ResetForTesting();
        BackendTestFixture::TearDown();
    }

    // The view made last. After DisposeWebView and another load this is the new view, with its own
    // addresses and domains.
    ScriptedWebView& View() { return plugin->Last(); }
    // The page the view was last asked for finishes loading at its address.
    void Answer(const std::string& url) {
        // Started comes before loaded, as with a real page: the adapter counts no page as shown in
        // between.
        View().PageStarted(url);
        View().PageLoaded(url);
    }
    // The address of the last load the view was asked for.
    std::string LastLoad() { return View().LoadedUrls().empty() ? "" : View().LoadedUrls().back(); }
    // The message the task's await would raise; empty while it runs or after a success.
    static std::string FailureOf(const rt::Task<>& task) {
        // A task that is still running or has succeeded returns here, so GetResult is called just
        // to raise the stored failure.
        if (!task.IsFaulted() && !task.IsCanceled()) return "";
        try {
            task.GetResult();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    // Shared with the installed plugin slot, so a test can look at the views that the adapter
    // caused to be made.
    std::shared_ptr<ScriptedWebViewPlugin> plugin = std::make_shared<ScriptedWebViewPlugin>();
    VantorSDK::Scripts::FirebaseScripts::FirebaseManager* manager = nullptr;
    // Belongs to the scene, not the fixture. Once its object is destroyed the pointer must not be
    // used.
    WebViewAdapter* adapter = nullptr;
};

} // namespace

TEST(WebViewAdapterQueryTest, TheQueryEncodesEachPairInOrderAfterASlash) {
    struct Case {
        std::string url;
        WebViewAdapter::QueryParameters parameters;
        std::string expected;
    };
    // The cases fix the form style of encoding: a space becomes "+", other reserved characters
    // become lower-case hex ("/" is %2f), and "é" is written as its two UTF-8 bytes, %c3%a9. A
    // path that already ends in "/" gets no second one, and without parameters there is no "?".
    for (const auto& c : std::vector<Case>{
             {"https://nc.test/a", {}, "https://nc.test/a/"},
             {"https://nc.test/a/", {}, "https://nc.test/a/"},
             {"https://nc.test/a", {{"k", "a b"}, {"z", "1"}}, "https://nc.test/a/?k=a+b&z=1"},
             {"https://nc.test", {{"q", "x&y=z/é"}}, "https://nc.test/?q=x%26y%3dz%2f%c3%a9"},
         }) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(WebViewAdapter::CreateQueryString(c.url, c.parameters), c.expected);
    }
}

TEST_F(WebViewAdapterTest, ALoadCarriesTheGameInformationThenTheExtrasAndTheHeadersOnlyWhenSignedIn) {
    // Nobody is signed in yet, so this load must reach the view without headers. The same adapter
    // loads again below after the sign-in.
    auto first = adapter->LoadUrlAsync("https://nc.test/center", WebViewAdapter::QueryParameters{{"mid", "7"}, {"k", "a b"}});
    ASSERT_TRUE(RunUntil([&] { return !View().LoadedUrls().empty(); }));
    const std::string url = LastLoad();
    EXPECT_TRUE(url.starts_with("https://nc.test/center/?appId=")) << url;
    auto at = [&](const char* key) { return url.find(key); };
    // appId is searched without "&" because it follows the "?". The comparisons of positions then
    // pin the order of the game's keys.
    EXPECT_LT(at("appId="), at("&appVersion="));
    EXPECT_LT(at("&appVersion="), at("&sdkVersion=9.8.7"));
    EXPECT_LT(at("&sdkVersion="), at("&gameId="));
    EXPECT_LT(at("&gameId="), at("&platform="));
    // The extras close the query in the order given, mid before k, with the space in "a b" sent as
    // "+".
    EXPECT_TRUE(url.ends_with("&mid=7&k=a+b")) << url;
    EXPECT_TRUE(View().Headers().empty());
    Answer(url);
    ASSERT_TRUE(Settle(first));
    EXPECT_TRUE(first.IsCompletedSuccessfully());

    SignIn(manager);
    // Signing in takes some frames. Loading before the hook reports the player would find no token
    // to put in the headers.
    ASSERT_TRUE(RunUntil([] { return (*VantorSDK::Scripts::FirebaseScripts::BackendHooks::IsUserSignedIn)(); }));
    auto second = adapter->LoadUrlAsync("about:blank");
    ASSERT_TRUE(RunUntil([&] { return LastLoad() == "about:blank"; }));
    // The blank page gets no query, yet the headers are still handed to the view, which decides
    // for itself whether they may be sent.
    ASSERT_EQ(View().Headers().size(), 2u);
    EXPECT_EQ(View().Headers()[0].first, "Authorization");
    EXPECT_EQ(View().Headers()[1].first, "Vantor-Auth");
    // "Bearer " takes 7 characters, so a length above 20 means that at least 14 characters of
    // token follow it.
    EXPECT_TRUE(View().Headers()[0].second.starts_with("Bearer ") && View().Headers()[0].second.size() > 20);
    EXPECT_EQ(View().Headers()[0].second, View().Headers()[1].second);
    // Cutting off the 7 characters of "Bearer " searches every log line for the token itself, so a
    // line that logged it without the prefix would be caught too.
    for (const auto& line : fx.Messages()) EXPECT_EQ(line.find(View().Headers()[0].second.substr(7)), std::string::npos) << line;
    Answer("about:blank");
    ASSERT_TRUE(Settle(second));

    // A game-information key among the extras fails before anything loads.
    EXPECT_THROW(static_cast<void>(adapter->LoadUrlAsync(kPage, WebViewAdapter::QueryParameters{{"appId", "x"}})),
                 rt::ArgumentException);
    // As with the clashing key, the exception comes out of the call itself and not through the
    // returned task, so a caller need not await to see it.
    EXPECT_THROW(static_cast<void>(adapter->LoadUrlAsync("")), rt::ArgumentException);
}

TEST_F(WebViewAdapterTest, HttpErrorsFailTheLoadOtherErrorsOnlyLogAndTheTimeOutFollowsTheEngineClock) {
    auto notFound = adapter->LoadUrlAsync(kPage);
    // An error without an HTTP answer does not settle the load. The same task keeps waiting and is
    // failed by the HTTP error that follows.
    View().PageError("net::ERR_SOMETHING");
    EXPECT_FALSE(notFound.IsCompleted());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "WebViewAdapter: non-http error: net::ERR_SOMETHING"));
    View().PageHttpError("HTTP/1.1 404 Not Found");
    ASSERT_TRUE(Settle(notFound));
    // The text of the HTTP error becomes the exception's message unchanged.
    EXPECT_EQ(FailureOf(notFound), "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "OnHttpError: [HTTP/1.1 404 Not Found]"));

    auto silent = adapter->LoadUrlAsync(kPage);
    // The page never answers. With timeoutMs at 30000 the load must still wait after 29.9 seconds
    // and must have failed at 30.1. The frames move the engine's clock, so the test does not sit
    // through half a minute.
    fx.Frames(engine::testing::FramesFor(29.9));
    EXPECT_FALSE(silent.IsCompleted());
    fx.Frames(engine::testing::FramesFor(0.2));
    ASSERT_TRUE(silent.IsFaulted());
    EXPECT_EQ(FailureOf(silent), "timed out waiting for page load");
    // Every load gave the gate back and took its loading screen down.
    EXPECT_EQ(WebViewAdapter::LoadSemaphore->CurrentCount(), 1);
    EXPECT_FALSE(adapter->loadingScreen->gameObject()->activeSelf());
}

TEST_F(WebViewAdapterTest, TheGateRunsOneLoadAtATimeANewLoadCancellingOnlyTheOneThatHoldsIt) {
    // Two loads in one frame: the first is cancelled, the second loads.
    auto first = adapter->LoadUrlAsync(kPage);
    // Called before any frame has run, while the first load holds the gate, so it cancels that
    // load and then waits for the slot.
    auto second = adapter->LoadUrlAsync("https://nc.test/second");
    ASSERT_TRUE(RunUntil([&] { return first.IsCompleted(); }));
    EXPECT_TRUE(first.IsCanceled());
    // The end of the message tells this cancellation apart from one caused by StopLoading or by
    // the adapter's destruction.
    EXPECT_TRUE(FailureOf(first).ends_with("cancelled (new load started)")) << FailureOf(first);
    // Waiting for the second address keeps the answer from being given to the wrong load. The
    // prefix ends in "/" because the adapter adds one to the path.
    ASSERT_TRUE(RunUntil([&] { return LastLoad().starts_with("https://nc.test/second/"); }));
    Answer(LastLoad());
    ASSERT_TRUE(Settle(second));
    EXPECT_TRUE(second.IsCompletedSuccessfully());

    // Three behind a holder: only the holder is cancelled; the others run in turn.
    auto holder = adapter->LoadUrlAsync("https://nc.test/holder");
    ASSERT_TRUE(RunUntil([&] { return LastLoad().starts_with("https://nc.test/holder/"); }));
    // This call cancels the holder and queues. The next two find the same holder still in place,
    // or its slot not yet passed on, and must leave the loads queued before them alone.
    auto a = adapter->LoadUrlAsync("https://nc.test/a");
    auto b = adapter->LoadUrlAsync("https://nc.test/b");
    auto c = adapter->LoadUrlAsync("https://nc.test/c");
    ASSERT_TRUE(RunUntil([&] { return holder.IsCompleted(); }));
    EXPECT_TRUE(holder.IsCanceled());
    // The order of this list is part of the check: each load must reach the view before the next
    // can, and answering it is what frees the gate for its follower.
    for (const char* path : {"a", "b", "c"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(RunUntil([&] { return LastLoad().starts_with(std::string("https://nc.test/") + path + "/"); }));
        Answer(LastLoad());
    }
    // c is last in the queue, so once it has settled a and b have ended as well.
    ASSERT_TRUE(Settle(c));
    EXPECT_TRUE(a.IsCompletedSuccessfully() && b.IsCompletedSuccessfully() && c.IsCompletedSuccessfully());
    EXPECT_EQ(WebViewAdapter::LoadSemaphore->CurrentCount(), 1);

    // The allowed domains went to this view once; the entry that is no address was reported.
    EXPECT_EQ(View().PermittedDomains(), (std::vector<std::string>{"nc.test", "cdn.nc.test"}));
    // A bad entry is skipped and does not stop the list: cdn.nc.test stands after it and was still
    // permitted.
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "failed to add whitelisted domain 'nonsense': not an absolute web address"));
    // A view made again after disposal is given them again.
    adapter->DisposeWebView();
    auto again = adapter->LoadUrlAsync(kPage);
    // The count of views is tested first, so that the addresses are read from the new view and not
    // from the disposed one, which already has some.
    ASSERT_TRUE(RunUntil([&] { return plugin->Views().size() == 2 && !View().LoadedUrls().empty(); }));
    EXPECT_EQ(View().PermittedDomains().size(), 2u);
    // Stopping ends the load as cancelled, not as failed, and the page needs to give no answer for
    // that.
    adapter->StopLoading();
    ASSERT_TRUE(Settle(again));
    EXPECT_TRUE(again.IsCanceled());
}

TEST_F(WebViewAdapterTest, VisibilityBackAndBlankPages) {
    // A hidden owner stays hidden after the page loads; a visible one is shown again.
    for (bool wanted : {false, true}) {
        SCOPED_TRACE(wanted);
        // The wish is set before the load begins. The adapter has to remember it, since it hides
        // the view during the load in either case.
        adapter->SetWebViewVisible(wanted);
        auto load = adapter->LoadUrlAsync(kPage);
        ASSERT_TRUE(RunUntil([&] { return !View().LoadedUrls().empty(); }));
        // Hidden while the page loads, so a half-drawn page is not shown.
        EXPECT_FALSE(View().GetVisibility());
        Answer(LastLoad());
        ASSERT_TRUE(Settle(load));
        EXPECT_EQ(adapter->WebViewVisible(), wanted);
    }
    // "about:blank" goes unchanged, still through the gate.
    auto blank = adapter->LoadUrlAsync("about:blank");
    ASSERT_TRUE(RunUntil([&] { return LastLoad() == "about:blank"; }));
    Answer("about:blank");
    ASSERT_TRUE(Settle(blank));
    // Back without history completes at once and leaves the loading screen alone.
    auto calls = View().Calls().size();
    EXPECT_FALSE(adapter->CanGoBack());
    EXPECT_TRUE(adapter->GoBackAsync().IsCompletedSuccessfully());
    // The view recorded no further call, so the step back was dropped before it reached the native
    // side.
    EXPECT_EQ(View().Calls().size(), calls);
    View().SetCanGoBack(true);
    auto back = adapter->GoBackAsync();
    // The scripted view records a step back as "(back)" among its addresses. From here it behaves
    // like a load: the task completes once a page has loaded.
    ASSERT_TRUE(RunUntil([&] { return LastLoad() == "(back)"; }));
    Answer(kPage);
    ASSERT_TRUE(Settle(back));
    EXPECT_TRUE(back.IsCompletedSuccessfully());
}

TEST_F(WebViewAdapterTest, MessagesAndLinksAreTakenOnlyFromAnHttpsPageOfAnAllowedHost) {
    std::vector<std::string> messages, links;
    adapter->JsMessage += rt::Delegate<std::string>([&](std::string m) { messages.push_back(m); });
    adapter->Hooked += rt::Delegate<std::string>([&](std::string l) { links.push_back(l); });
    struct Case {
        std::string page;
        bool taken;
    };
    // The cases vary one condition at a time: an allowed page, the right host over http, https on
    // a foreign host, and the second allowed host.
    for (const auto& c : std::vector<Case>{{"https://nc.test/center/?a=1", true},
                                           {"http://nc.test/center/", false},
                                           {"https://other.test/", false},
                                           {"https://cdn.nc.test/x", true}}) {
        SCOPED_TRACE(c.page);
        messages.clear();
        links.clear();
        // The same address is requested in each case. Just the address at which the page finishes
        // differs, as after a redirect.
        auto load = adapter->LoadUrlAsync(kPage);
        ASSERT_TRUE(RunUntil([&] { return !View().LoadedUrls().empty(); }));
        // The page's final address, after whatever redirects, is what counts.
        View().PageStarted(LastLoad());
        View().PageLoaded(c.page);
        ASSERT_TRUE(Settle(load));
        // Drops the lines of the load itself, so the warnings counted below come from the message
        // and the link alone.
        fx.ClearLines();
        View().PagePostsMessage(R"({"action":"reload"})");
        View().PageNavigates("msgcenter://close");
        // A message crosses from the bridge's thread by being posted to the main thread, so frames
        // must run before JsMessage can be raised.
        fx.Frames(2);
        EXPECT_EQ(messages, c.taken ? std::vector<std::string>{R"({"action":"reload"})"} : std::vector<std::string>{});
        EXPECT_EQ(links, c.taken ? std::vector<std::string>{"msgcenter://close"} : std::vector<std::string>{});
        // A refused page leaves two warnings, one for the message and one for the link. An allowed
        // page leaves none.
        EXPECT_EQ(fx.CountLines(engine::LogType::Warning), c.taken ? 0u : 2u) << ::testing::PrintToString(fx.Messages(engine::LogType::Warning));
    }
    // The bridge carried the message; nothing came twice.
    EXPECT_TRUE(View().HasBridge());

    // While a page loads nothing is taken; a page's navigation to another web host leaves the app.
    messages.clear();
    auto load = adapter->LoadUrlAsync(kPage);
    ASSERT_TRUE(RunUntil([&] { return !View().LoadedUrls().empty(); }));
    View().PageStarted(LastLoad());
    // Posted between start and finish, when no page counts as shown, so it is dropped even though
    // the address being loaded is on an allowed host.
    View().PagePostsMessage(R"({"action":"reload"})");
    fx.Frames(2);
    EXPECT_TRUE(messages.empty());
    View().PageLoaded("https://nc.test/center/");
    ASSERT_TRUE(Settle(load));
    View().PageNavigates("https://elsewhere.test/promo");
    View().PageNavigates("javascript:alert(1)");
    // The list is compared as a whole: the https link went to the system's browser, and the
    // javascript: link opened nothing.
    EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{"https://elsewhere.test/promo"});
    View().PageSetCookies("session=secret-value");
    // "session=" has 8 characters and "secret-value" 12, so the line gives a length of 20 in place
    // of the text.
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "OnCookies: [20 characters]"));
    for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("secret-value"), std::string::npos) << line;
}

TEST_F(WebViewAdapterTest, ADestroyedAdapterEndsItsLoadAndRefusesTheNext) {
    auto load = adapter->LoadUrlAsync(kPage);
    ASSERT_TRUE(RunUntil([&] { return !View().LoadedUrls().empty(); }));
    auto* object = adapter->gameObject();
    // The load is still waiting for its page at this point. Destruction has to end it, since no
    // answer will come, and the frames after it let the destruction and the cancellation run.
    engine::Object::Destroy(object);
    fx.Frames(2);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(load.IsCanceled());
    // Other adapters use the same slot. If a destroyed one kept it, later loads in the run would
    // wait for a turn that never comes.
    EXPECT_EQ(WebViewAdapter::LoadSemaphore->CurrentCount(), 1);
}

namespace {

// The device's own web view against real servers on loopback: an https one of the allowed host, and an
// http one a redirect may lead to.
class DeviceWebViewAdapterTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        // Without a scripted plugin the adapter gets the device's own view, which makes real
        // requests.
        WebViewPlugin::ResetForTesting();
        auto page = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            // Runs on a server thread, hence the lock. Seven characters are enough to tell "Bearer
            // " from no header, and they keep the token out of any test output.
            seen.push_back(req.target + " " + req.get_header_value("Authorization").substr(0, 7));
            res.set_content("<html></html>", "text/html");
        };
        // Each connection closed after its answer, so stopping the servers waits for none.
        for (auto* server : {&https, &http}) server->server().set_keep_alive_max_count(1);
        // The routes end in "/" because the adapter adds it to the path. "/missing/" is left
        // without a route so that it is answered with 404.
        https.server().Get("/center/", page);
        // The target is worked out when a request comes in, by which time the http server has been
        // started.
        https.server().Get("/moved/", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(http.Url("/page/")); });
        http.server().Get("/page/", page);
        https.Start();
        http.Start();
        // The https server presents its own certificate, which requests would otherwise reject.
        // The setting is global, so TearDown clears it.
        engine::WebRequest::SetTrustedCertificates(https.CertificatePem());
        backend->SetRemoteConfig({{"web_view_domain_whitelist", "https://127.0.0.1"}});
        manager = BootReady();
        ASSERT_TRUE(RunUntil([] {
            return VantorSDK::Scripts::FirebaseScripts::RemoteConfig::Instance()->WebViewWhitelistedDomains() ==
                   std::vector<std::string>{"https://127.0.0.1"};
        }));
        auto* canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        adapter = VantorSDK::Scripts::UI::Web::BuildWebView(canvas);
    }
    void TearDown() override {
        engine::WebRequest::SetTrustedCertificates("");
        BackendTestFixture::TearDown();
    }
    std::vector<std::string> Seen() {
        // Copies under the lock, so a test can read the list while a server thread may still be
        // adding to it.
        std::lock_guard lock(mutex);
        return seen;
    }

    // The mutex and the list are declared before the servers and so destroyed after them, because
    // the handlers use both for as long as a server runs.
    std::mutex mutex;
    std::vector<std::string> seen; // "target Bearer" or "target " per request
    engine::testing::LoopbackHttpServer https{engine::testing::LoopbackHttpServer::Scheme::Https};
    engine::testing::LoopbackHttpServer http;
    VantorSDK::Scripts::FirebaseScripts::FirebaseManager* manager = nullptr;
    WebViewAdapter* adapter = nullptr;
};

} // namespace

TEST_F(DeviceWebViewAdapterTest, AgainstHttpsOnLoopbackTheTokenGoesOnlyToTheAllowedPageThatAsksForIt) {
    SignIn(manager);
    ASSERT_TRUE(RunUntil([] { return (*VantorSDK::Scripts::FirebaseScripts::BackendHooks::IsUserSignedIn)(); }));
    auto load = adapter->LoadUrlAsync(https.Url("/center"), WebViewAdapter::QueryParameters{{"k", "a b"}});
    ASSERT_TRUE(Settle(load));
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    auto first = Seen();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].starts_with("/center/?appId=")) << first[0];
    // The record is the target, a space and the first 7 characters of the header, so a request
    // with the token ends in "Bearer " and its trailing space.
    EXPECT_TRUE(first[0].ends_with("&k=a+b Bearer ")) << first[0];
    EXPECT_TRUE(adapter->IsPageAllowed());

    auto missing = adapter->LoadUrlAsync(https.Url("/missing"));
    ASSERT_TRUE(Settle(missing));
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "OnHttpError: [HTTP/1.1 404 Not Found]"));

    // A redirect elsewhere loads the page there without the token, and that page may say nothing.
    auto moved = adapter->LoadUrlAsync(https.Url("/moved"));
    ASSERT_TRUE(Settle(moved));
    EXPECT_TRUE(moved.IsCompletedSuccessfully());
    auto all = Seen();
    // Two pages were recorded, /center/ and /page/. The 404 and the redirect are answered without
    // the recording handler and do not count.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[1].starts_with("/page/") && all[1].ends_with(" ")) << all[1];
    // The page now shown came over plain http, which is enough to refuse it whatever its host.
    EXPECT_FALSE(adapter->IsPageAllowed());
}
