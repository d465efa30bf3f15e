/*
 * Runs the real service against a scripted backend reply and a loopback media server, then checks
 * its lists, flags and cached files. Fetch drives each case: it sets the reply, boots, and steps
 * frames until the service's task has completed, so assertions see the final state. Media builds
 * the entries, complete or with a part left out on purpose.
 */
#include "sdk/Scripts/CrossPromotion/CrossPromotionCheck.h"

#include "engine/testing/LoopbackHttpServer.h"
#include "sdk/Scripts/Data/Cache/VantorCache.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <httplib.h>

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using CrossPromotion::CrossPromotionCheck;
using Json = nlohmann::ordered_json;

namespace {

class CrossPromotionCheckTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        // One server worker: the library's own workers race each other on their first requests.
        http.server().new_task_queue = [] { return new httplib::ThreadPool(1); };
        // One request per connection: a connection kept alive holds the one worker, and the stop.
        http.server().set_keep_alive_max_count(1);
        // The body carries the requested name, and "missing.png" is the one name that gets a 404.
        // The route is in place before Start lets requests in.
        http.server().Get(R"(/media/(.+))", [](const httplib::Request& request, httplib::Response& response) {
            if (request.matches[1] == "missing.png") {
                response.status = 404;
                return;
            }
            response.set_content("media " + std::string(request.matches[1]), "application/octet-stream");
        });
        http.Start();
    }
    // A null bundleId or a false landing leaves that key out altogether, which gives an entry that
    // the service must drop.
    Json Media(const std::string& name, const char* bundleId = "com.vantor.kiterun", bool landing = true) {
        Json entry = {{"url", http.Url("/media/" + name)}};
        if (bundleId) entry["bundleid"] = bundleId;
        if (landing) entry["landingurl"] = "https://play.example/" + name;
        return entry;
    }
    // The list as the backend answers it, fetched by the service once the connection is ready.
    CrossPromotionCheck* Fetch(Json list) {
        // The reply has to be set before booting, because the service asks just once, when it
        // starts.
        backend->SetReply(CrossPromotionCheck::kCROSS_PROMOTE_FUNC, std::move(list));
        BootReady();
        EXPECT_TRUE(RunUntil([] { return Data::Cache::VantorCache::IsReady(); }));
        auto* check = CrossPromotionCheck::Instance();
        // IsStarted is tested first because pending holds the fetch only after Start has assigned
        // it.
        EXPECT_TRUE(engine::testing::PumpFramesUntil(fx, [&] { return check->IsStarted() && check->pending.IsCompleted(); }));
        return check;
    }
    static std::vector<std::string> Bundles(const std::vector<Data::Model::CrossPromotionFile>& files) {
        std::vector<std::string> ids;
        // An absent id becomes an empty string, so it would show up in a comparison instead of
        // vanishing.
        for (const auto& file : files) ids.push_back(file.BundleId().value_or(""));
        return ids;
    }
    engine::testing::LoopbackHttpServer http;
};

TEST_F(CrossPromotionCheckTest, CompleteEntriesAreDownloadedAndListedAndAnIncompleteOneIsDropped) {
    // Here "b.png" lacks its page and "b.mp4" its bundle id. Three small banners go in and two
    // remain; readiness compares against the two that were kept, so 2 == 2 and dropping an entry
    // does not spoil the flag.
    auto* check = Fetch({{"banners",
                          {{"top", Media("top.png", "com.vantor.wallet")},
                           {"small", {Media("a.png", "com.vantor.kiterun"), Media("b.png", "com.vantor.orbitbloom", false),
                                      Media("c.png", "com.vantor.tilefall")}}}},
                         {"videos", {Media("a.mp4", "com.vantor.kiterun"), Media("b.mp4", nullptr)}}});
    EXPECT_TRUE(check->BannersReady());
    EXPECT_EQ(check->TopBannerFile.BundleId(), "com.vantor.wallet");
    EXPECT_EQ(Bundles(check->SmallBannerList()), (std::vector<std::string>{"com.vantor.kiterun", "com.vantor.tilefall"}));
    EXPECT_TRUE(check->VideosReady());
    EXPECT_EQ(Bundles(check->VideoList()), std::vector<std::string>{"com.vantor.kiterun"});
    std::string fileName, bare;
    // The two dropped entries are not looked for; these four are the files that the kept entries
    // name.
    for (const char* name : {"top.png", "a.png", "c.png", "a.mp4"})
        EXPECT_TRUE(std::filesystem::exists(
            Data::Cache::VantorCache::GetCacheDiskPath(std::optional<std::string>(http.Url(std::string("/media/") + name)))))
            << name;
}

// A banner list the service cannot use whole: (name, which one, small banners listed).
class UnusableBannersTest : public CrossPromotionCheckTest, public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(UnusableBannersTest, LeaveTheBannersNotReadyAndTheVideosGoOn) {
    // Case 0 has an incomplete top banner, case 1 a small banner that answers 404, and case 2 no
    // "banners" key, so DownloadBanners receives null and throws.
    const int which = GetParam().second;
    Json list = {{"videos", {Media("a.mp4")}}};
    if (which == 0) list["banners"] = {{"top", Media("top.png", nullptr)}, {"small", {Media("a.png")}}};
    if (which == 1) list["banners"] = {{"top", Media("top.png")}, {"small", {Media("a.png"), Media("missing.png")}}};
    auto* check = Fetch(list);
    EXPECT_FALSE(check->BannersReady());
    // In case 0 the small banner is still listed, since the small group is fetched whatever became
    // of the top one; the empty TopBannerFile alone holds the flag back. In cases 1 and 2 nothing
    // is listed.
    EXPECT_EQ(check->SmallBannerList().size(), which == 0 ? 1u : 0u);
    // The videos are complete in all three cases, so this shows that a banner failure stays within
    // its own task.
    EXPECT_TRUE(check->VideosReady());
}

INSTANTIATE_TEST_SUITE_P(Banners, UnusableBannersTest,
                         ::testing::Values(std::pair{"ATopBannerWithoutItsBundleId", 0},
                                           std::pair{"ASmallBannerThatIsNotThere", 1}, std::pair{"NoBannersAtAll", 2}),
                         [](const auto& info) { return std::string(info.param.first); });

} // namespace
