#pragma once
// The cross-promotion list of the maker's other games, fetched from the backend once per run
// ("xPromote_V2") when the service starts, with its media downloaded into the media cache: one top
// banner and the small banners of the more-games panel (downloaded together), and the carousel's videos
// (one after the other). An entry that lacks its picture, bundle id or page is dropped. Each flag is set
// once, when its download has ended; the lists are never refreshed during the run. Main thread only.
#include "runtime/BoundTask.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/CrossPromotionFile.h"
#include "sdk/Scripts/General/Singleton.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace VantorSDK::Scripts::CrossPromotion {

class CrossPromotionCheck : public General::Singleton<CrossPromotionCheck> {
public:
    using Json = nlohmann::ordered_json;
    using CrossPromotionFile = Data::Model::CrossPromotionFile;
    static constexpr const char* kCROSS_PROMOTE_FUNC = "xPromote_V2";

    CrossPromotionFile TopBannerFile = CrossPromotionFile::Empty();
    const std::vector<CrossPromotionFile>& VideoList() const { return _videoList; }
    const std::vector<CrossPromotionFile>& SmallBannerList() const { return _smallBannerList; }
    bool VideosReady() const { return _videosReady; }
    bool BannersReady() const { return _bannersReady; }

    // The run's one fetch (tests wait on it).
    rt::Task<> pending;

    void Start() override;

    // ArgumentNullException "banners" for a missing map (null).
    rt::BoundTask<> DownloadBanners(Json banners);
    // ArgumentNullException "videos" for a missing list (null).
    rt::BoundTask<> DownloadVideos(Json videos);

private:
    rt::BoundTask<> Initialize();
    std::vector<CrossPromotionFile> _videoList;
    std::vector<CrossPromotionFile> _smallBannerList;
    bool _videosReady = false;
    bool _bannersReady = false;
};

} // namespace VantorSDK::Scripts::CrossPromotion

RT_TYPE_NAME(VantorSDK::Scripts::CrossPromotion::CrossPromotionCheck, "VantorSDK.Scripts.CrossPromotion.CrossPromotionCheck")
