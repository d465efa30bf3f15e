/*
 * Waits for the backend, calls one cloud function and turns its reply into two download runs that
 * go on side by side. Start launches Initialize, which checks the reply, then hands "banners" and
 * "videos" to DownloadBanners and DownloadVideos as copies. Both pass their entries through
 * Complete before any download of theirs from that list begins. Readers poll the ready flags from
 * other components, so a flag is set after the list it vouches for.
 */
#include "sdk/Scripts/CrossPromotion/CrossPromotionCheck.h"

#include "engine/Application.h"
#include "runtime/Exceptions.h"
#include "runtime/TaskForget.h"
#include "sdk/Scripts/Data/Cache/VantorCache.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"

namespace VantorSDK::Scripts::CrossPromotion {

using Data::Cache::VantorCache;

namespace {
const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get("CrossPromotionCheck"); }

// The entries of a list of media maps that name their picture, app and page.
std::vector<Data::Model::CrossPromotionFile> Complete(const nlohmann::ordered_json& list) {
    // A null or non-list value throws, and so does a single entry that is not a map, which costs
    // the whole list. An entry that is a map but incomplete is merely left out.
    std::vector<Data::Model::CrossPromotionFile> files;
    if (!list.is_array()) throw rt::InvalidCastException("a cross-promotion list must be a list of media maps");
    for (const auto& entry : list) {
        if (!entry.is_object()) throw rt::InvalidCastException("a cross-promotion entry must be a media map");
        auto file = Data::Model::CrossPromotionFile::From(entry);
        if (!file.IsEmpty()) files.push_back(std::move(file));
    }
    return files;
}
} // namespace

void CrossPromotionCheck::Start() {
    // Start cannot await, so the task is kept in pending, where its end can be observed, and then
    // handed to Forget under a name.
    pending = Initialize();
    rt::Forget(pending, "CrossPromotionCheck.Initialize");
}

rt::BoundTask<> CrossPromotionCheck::Initialize() {
    auto waiting = FirebaseScripts::FirebaseUtil::WaitForFirebaseAsync(-1);
    FirebaseScripts::FirebaseManager* manager = co_await waiting;
    if (!manager || !manager->IsReady()) {
        Log().LogError("waiting for the backend timed out");
        co_return;
    }
    auto call = manager->CallHttpsFunctionAsync(kCROSS_PROMOTE_FUNC);
    auto reply = co_await rt::Settle(call);
    if (!reply) {
        Log().Log(reply.Failure(), "Init");
        co_return;
    }
    // Play may have ended while the call was under way; leaving here keeps downloads from starting
    // after that.
    if (!engine::Application::isPlaying()) co_return;
    const Json& data = reply.Value().Data();
    if (!data.is_object()) {
        Log().Log(std::make_exception_ptr(rt::InvalidCastException("the cross-promotion list is not a map")), "Init");
        co_return;
    }
    // This only reports missing keys; the run goes on, and the missing part arrives as null below.
    Extensions::DictionaryExtensions::LogIfMissingKeys(data, "CrossPromotionCheck::CheckForUpdates: resultData",
                                                       {"banners", "videos"});
    // The contains test comes first because operator[] on a const json must not be given an absent
    // key. The result is a copy, so the downloads do not depend on the reply.
    auto entry = [&](const char* key) { return data.contains(key) ? data[key] : Json(); };
    // Both at once: a failure of one leaves the other to finish.
    auto banners = DownloadBanners(entry("banners"));
    auto videos = DownloadVideos(entry("videos"));
    // Settle turns an exception into a value. A plain await would leave Initialize on a banner
    // failure, before the videos had been awaited and their failure logged.
    auto bannersDone = co_await rt::Settle(banners);
    if (!bannersDone) Log().Log(bannersDone.Failure(), "Init");
    auto videosDone = co_await rt::Settle(videos);
    if (!videosDone) Log().Log(videosDone.Failure(), "Init");
}

rt::BoundTask<> CrossPromotionCheck::DownloadBanners(Json banners) {
    if (banners.is_null()) throw rt::ArgumentNullException("banners");
    if (!banners.is_object()) throw rt::InvalidCastException("\"banners\" must be a map");
    if (!banners.contains("top")) {
        Log().LogTagged("no 'top' key found", "DownloadBanners");
    } else {
        if (!banners["top"].is_object()) throw rt::InvalidCastException("\"top\" must be a media map");
        auto top = CrossPromotionFile::From(banners["top"]);
        auto download = VantorCache::DownloadAsync(top.Url());
        co_await download;
        // Assigned after the await, so TopBannerFile stays empty while the download is still
        // running.
        TopBannerFile = top;
    }
    std::vector<CrossPromotionFile> entries = Complete(banners.contains("small") ? banners["small"] : Json::array());
    _smallBannerList.clear();
    std::vector<VantorCache::FileTask> downloads;
    for (const auto& file : entries) downloads.push_back(VantorCache::DownloadAsync(file.Url()));
    auto all = rt::WhenAll(std::move(downloads));
    std::vector<Data::Cache::FileEntry> files = co_await all;
    // The small banners are all or nothing. With two entries and one file not on disk, everyFile
    // is false, the list stays empty, and 0 == 2 leaves _bannersReady false. With no entries, 0 ==
    // 0 holds and the top banner alone decides.
    bool everyFile = files.size() == entries.size();
    for (const auto& file : files) everyFile = everyFile && file.Exists;
    if (everyFile)
        _smallBannerList = entries;
    else
        Log().LogError("DownloadBanners: didn't download all, or one or more not found on disk");
    _bannersReady = _smallBannerList.size() == entries.size() && !TopBannerFile.IsEmpty();
}

rt::BoundTask<> CrossPromotionCheck::DownloadVideos(Json videos) {
    if (videos.is_null()) throw rt::ArgumentNullException("videos");
    std::vector<CrossPromotionFile> entries = Complete(videos);
    // The list grows as files arrive, so it can be partly filled while VideosReady() is still
    // false. An exception from one download ends the loop and keeps the earlier entries.
    for (const auto& file : entries) {
        auto download = VantorCache::DownloadAsync(file.Url());
        co_await download;
        _videoList.push_back(file);
    }
    // An empty list counts as ready too, since 0 == 0, so a reader that needs a video must also
    // test for emptiness.
    _videosReady = _videoList.size() == entries.size();
}

} // namespace VantorSDK::Scripts::CrossPromotion
