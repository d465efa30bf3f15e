#pragma once
// The polaroid's slot on the dashboard: once the backend is ready it asks "getPolaroid_V3" for the
// placement "dashboard", downloads the video into the media cache and makes the card from its template.
// A failed call, a reply that is no map or lacks a required key, or a video that cannot be downloaded
// removes the slot, so the dashboard shows no card; a dashboard left during the download leaves the slot
// without a card. Once per dashboard scene; main thread only.
#include "engine/Component.h"
#include "runtime/BoundTask.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Cache/FileEntry.h"

#include <string>

namespace VantorSDK::Scripts::CrossPromotion {

class PolaroidAd : public engine::Component {
public:
    static constexpr const char* kPOLAROID_FUNCTION = "getPolaroid_V3";

    // The card's template (it carries a Polaroid).
    std::string polaroidTemplate;

    // The slot's one fetch (tests wait on it).
    rt::Task<> pending;

    void Start() override;
    void CreatePolaroid(const Data::Cache::FileEntry& videoFile, const std::string& videoUrl, const std::string& landingUrl,
                        const std::string& bundleId, const std::string& topText, const std::string& bottomLeftText,
                        const std::string& bottomRightText);

private:
    rt::BoundTask<> InitializePolaroid();
};

} // namespace VantorSDK::Scripts::CrossPromotion

RT_TYPE_NAME(VantorSDK::Scripts::CrossPromotion::PolaroidAd, "VantorSDK.Scripts.CrossPromotion.PolaroidAd")
