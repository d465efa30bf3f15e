#pragma once
// The dashboard's carousel of the maker's other games: once the promotion videos of the cross-promotion
// list are on disk it builds one slide per video under its own object (the pager's content), one page
// marker per slide, initialises the pager and plays the first video. Only the page the pager highlights
// plays; a video's end raises ToNextVideo, which turns the pager, and a single video loops. Each time the
// carousel is enabled it builds again. Main thread only; its waits are frame-stepped.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/RunStatic.h"
#include "platform/video/VideoPlayer.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Cache/FileEntry.h"
#include "sdk/Scripts/Data/Model/CrossPromotionFile.h"
#include "sdk/Scripts/General/EmptyHandler.h"

#include <string>
#include <vector>

namespace VantorSDK::Scripts::CrossPromotion {

class ScrollSnapRect;

class CrossPromotion : public engine::Component {
public:
    using VideoPlayer = platform::video::VideoPlayer;

    // Raised when a video ends.
    static inline engine::RunStatic<rt::Event<>> ToNextVideo{engine::kPrepared, &General::WithEmptyHandler};

    // --- editor-set ---
    engine::Ref<engine::GameObject> markerContainer;
    std::string slideTemplate;  // carries a Slide
    std::string markerTemplate; // a page icon with an image
    engine::Ref<engine::GameObject> backdrop;
    engine::Ref<ScrollSnapRect> scroll;

    const std::vector<engine::Ref<VideoPlayer>>& videoPlayers() const { return _videoPlayerList; }

    void OnEnable() override;
    void OnDisable() override;

    // The listener of the pager's OnCurrentPage: the player of that page starts, every other one stops.
    void CurrentPage(int currPage);
    // The listener of each slide's end of video.
    void EndReached(VideoPlayer* player);
    void Play(VideoPlayer* player);
    void Stop(VideoPlayer* player);

private:
    static engine::Routine Initialize(engine::Ref<CrossPromotion> self);
    static engine::Routine CreateCrossPromotion(engine::Ref<CrossPromotion> self);
    void CreateSlide(const Data::Model::CrossPromotionFile& videoFile, const Data::Cache::FileEntry& diskFile);
    void ResetList();

    std::vector<engine::Ref<VideoPlayer>> _videoPlayerList;
};

} // namespace VantorSDK::Scripts::CrossPromotion

RT_TYPE_NAME(VantorSDK::Scripts::CrossPromotion::CrossPromotion, "VantorSDK.Scripts.CrossPromotion.CrossPromotion")
