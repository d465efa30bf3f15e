#pragma once
// The dashboard's more-games panel: once the cross-promotion list's banners are on disk it builds one
// top group with the top banner and groups of two small banners (the last one alone for an odd count)
// under its container, then shows the more-games button; each press of the button pops the groups in
// (each after 0.15 + 0.08 × its number seconds: scaled from 0.7 to 1.08 and back to 1, 0.15 s each way).
// With no top or no small banners the button stays hidden; a small banner whose picture fails stops the
// build there, the button hidden. Built once per dashboard scene; main thread only, frame-stepped.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/rendering/Texture2D.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/CrossPromotionFile.h"

#include <string>
#include <vector>

namespace VantorSDK::Scripts::CrossPromotion {

class CrossPromotionCheck;

class VantorGamesHandler : public engine::Component {
public:
    static constexpr float kBUTTON_POP_INITIAL_DELAY = 0.15f;
    static constexpr float kBUTTON_POP_DELAY = 0.08f;
    static constexpr float kBUTTON_POP_IN = 0.7f;
    static constexpr float kBUTTON_POP_OUT = 1.08f;
    static constexpr float kBUTTON_POP_TIME = 0.15f;

    // --- editor-set ---
    engine::Ref<engine::GameObject> moreVantorGamesButton;
    engine::Ref<engine::GameObject> vantorGamesContainer;
    std::string topBannerTemplate;
    std::string smallBannerTemplate;
    std::string topGroupTemplate;
    std::string smallGroupTemplate;

    // The groups in creation order, each its banners' rectangles.
    const std::vector<std::vector<engine::Ref<engine::RectTransform>>>& bannerGroups() const { return _bannerTransformsList; }
    bool initializing() const { return _initializing; }

    void Initialize();
    void PopButtons();

    void Awake() override;

private:
    static engine::Routine WaitForCrossPromotionBanners(engine::Ref<VantorGamesHandler> self);
    static engine::Routine CreateTopBanner(engine::Ref<VantorGamesHandler> self, Data::Model::CrossPromotionFile fromFile);
    static engine::Routine CreateSmallBanners(engine::Ref<VantorGamesHandler> self);
    static engine::Routine ButtonPop(engine::Ref<engine::RectTransform> button, float delayAmount);
    engine::GameObject* CreateBannerGroup(const std::string& groupTemplate);
    engine::RectTransform* AddBanner(engine::GameObject* group, const std::string& bannerTemplate, engine::Texture2D* picture,
                                     const Data::Model::CrossPromotionFile& file);

    engine::Ref<CrossPromotionCheck> _crossPromotionCheck;
    std::vector<std::vector<engine::Ref<engine::RectTransform>>> _bannerTransformsList;
    bool _initializing = false;
    bool _smallBannersFailed = false;
};

} // namespace VantorSDK::Scripts::CrossPromotion

RT_TYPE_NAME(VantorSDK::Scripts::CrossPromotion::VantorGamesHandler, "VantorSDK.Scripts.CrossPromotion.VantorGamesHandler")
