/*
 * Builds the carousel's slides from downloaded videos and keeps playback in step with the pager.
 * OnEnable starts Initialize, which waits for the list, clears the old slides and hands over to
 * CreateCrossPromotion. From then on events drive it: a finished video reaches EndReached, which
 * raises ToNextVideo, and the pager's page change comes back through CurrentPage. The shared state
 * is _videoPlayerList, whose order must match the page order.
 */
#include "sdk/Scripts/CrossPromotion/CrossPromotion.h"

#include "engine/Object.h"
#include "runtime/TaskCombinators.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionCheck.h"
#include "sdk/Scripts/CrossPromotion/ScrollSnapRect.h"
#include "sdk/Scripts/CrossPromotion/Slide.h"
#include "sdk/Scripts/Data/Cache/VantorCache.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::CrossPromotion {

using Data::Cache::VantorCache;
using Logging::ULog;

namespace {
const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<CrossPromotion>(); }
} // namespace

void CrossPromotion::OnEnable() {
    if (backdrop) backdrop->SetActive(true);
    StartCoroutine(Initialize(engine::Ref<CrossPromotion>(this)));
    ScrollSnapRect::OnCurrentPage->Add(rt::Delegate<int>::Member<&CrossPromotion::CurrentPage>(this));
}

void CrossPromotion::OnDisable() {
    // Undoes the subscription made in OnEnable; without it, each further enabling would add
    // another listener.
    ScrollSnapRect::OnCurrentPage->Remove(rt::Delegate<int>::Member<&CrossPromotion::CurrentPage>(this));
    if (backdrop) backdrop->SetActive(false);
}

engine::Routine CrossPromotion::Initialize(engine::Ref<CrossPromotion> self) {
    auto* check = CrossPromotionCheck::Instance();
    engine::Ref<CrossPromotionCheck> list(check);
    while (!list || !list->VideosReady()) co_yield nullptr;
    // Slides from an earlier enabling are still there, so they go first; otherwise the new ones
    // would be appended to them.
    self->ResetList();
    co_yield CreateCrossPromotion(self);
}

engine::Routine CrossPromotion::CreateCrossPromotion(engine::Ref<CrossPromotion> self) {
    // A local copy, so the entries and their indexes stay the same across the frames spent waiting
    // for the downloads.
    const std::vector<Data::Model::CrossPromotionFile> videos = CrossPromotionCheck::Instance()->VideoList();
    // All at once: they are normally in the cache already.
    std::vector<VantorCache::FileTask> downloads;
    for (const auto& video : videos) downloads.push_back(VantorCache::DownloadAsync(video.Url()));
    auto all = rt::WhenAll(std::move(downloads));
    while (!all.IsCompleted()) co_yield nullptr;
    // One failed download abandons the whole build: the failure is logged and no slide is created.
    if (!all.IsCompletedSuccessfully()) {
        std::exception_ptr failure;
        try {
            // Called only to rethrow the stored failure, so that it can be captured and logged.
            all.GetResult();
        } catch (...) {
            failure = std::current_exception();
        }
        Log().Log(failure, "CreateCrossPromotion");
        co_return;
    }
    const std::vector<Data::Cache::FileEntry>& files = all.Result();
    // Video i is paired with file i, the order in which the downloads were queued; the double
    // bound guards against lists of unequal length.
    for (size_t i = 0; i < videos.size() && i < files.size(); ++i) self->CreateSlide(videos[i], files[i]);
    // Runs after the slides and markers exist, since the pager counts its pages from them.
    if (self->scroll) self->scroll->Init();
    if (self->_videoPlayerList.empty())
        ULog::LogWarning("CrossPromotion : CreateCrossPromotion(): no videos in list");
    else
        self->Play(self->_videoPlayerList.front().Get());
}

void CrossPromotion::ResetList() {
    _videoPlayerList.clear();
    for (engine::Transform* parent : {transform(), markerContainer ? markerContainer->transform() : nullptr}) {
        if (!parent) continue;
        // Detached first, so the pager counts no page that is on its way out.
        while (parent->childCount() > 0) {
            // Always child 0: detaching it shifts the rest down and lowers the count, which is
            // what ends the loop.
            engine::Transform* child = parent->GetChild(0);
            child->SetParent(nullptr);
            engine::Object::Destroy(child->gameObject());
        }
    }
}

void CrossPromotion::CreateSlide(const Data::Model::CrossPromotionFile& videoFile, const Data::Cache::FileEntry& diskFile) {
    auto* slideObject = engine::Object::Instantiate(slideTemplate, transform());
    auto* slide = slideObject ? slideObject->GetComponent<Slide>() : nullptr;
    if (!slide) throw rt::InvalidOperationException("the slide template '" + slideTemplate + "' carries no Slide");
    slide->CreateSlide(diskFile.FullName, videoFile.BundleId().value_or(""), videoFile.LandingUrl().value_or(""));
    VideoPlayer* player = slide->videoPlayer.Get();
    // Appended in slide order, so the index here is the page number that CurrentPage receives.
    _videoPlayerList.emplace_back(player);
    // A single video loops; with more, each one ends and the pager turns.
    if (CrossPromotionCheck::Instance()->VideoList().size() == 1) slide->ToggleLoop(true);
    player->aspectRatio = platform::video::VideoAspectRatio::Stretch;
    player->loopPointReached += rt::Delegate<VideoPlayer*>::Member<&CrossPromotion::EndReached>(this);
    if (markerContainer) engine::Object::Instantiate(markerTemplate, markerContainer->transform());
}

void CrossPromotion::EndReached(VideoPlayer*) {
    ULog::Log("End reached");
    ToNextVideo->Raise();
}

// With three players and page 1, player 1 starts while 0 and 2 stop. A page outside the list stops
// them all. A player that no longer exists is skipped but keeps its index, so later pages still
// line up.
void CrossPromotion::CurrentPage(int currPage) {
    for (size_t i = 0; i < _videoPlayerList.size(); ++i) {
        VideoPlayer* player = _videoPlayerList[i].Get();
        if (!player) continue;
        if (static_cast<int>(i) == currPage)
            player->Play();
        else
            player->Stop();
    }
}

// A null player is ignored and an empty address is logged as an error. A player that is already
// running is stopped first, then started again.
void CrossPromotion::Play(VideoPlayer* player) {
    if (!player) return;
    if (player->url().empty()) {
        ULog::LogError("CrossPromotion: Cannot play an empty URL!");
        return;
    }
    if (!player->isPrepared()) player->Prepare();
    if (player->isPlaying()) player->Stop();
    player->Play();
}

void CrossPromotion::Stop(VideoPlayer* player) {
    if (player && player->isPlaying()) {
        player->Stop();
        return;
    }
    ULog::LogError("CrossPromotion: Cannot stop a video player that isn't playing!");
}

} // namespace VantorSDK::Scripts::CrossPromotion
