#pragma once
// One follow button: the reward, the network's icon and colour, and (for a page that can only be
// visited) the network's name as its label; pressing it asks the scene's FollowButtonManager to confirm.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "runtime/TypeName.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class Image;
class Sprite;
class TextLabel;
} // namespace engine

namespace VantorSDK::Scripts::FollowFeature {

class FollowButton : public engine::Component {
public:
    engine::Ref<engine::TextLabel> rewardAmount;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> fillColor;
    engine::Ref<engine::TextLabel> followText;

    void CreateFollowButton(std::int32_t importedRewardAmount, engine::Sprite* importedImage, std::string url,
                            engine::Color color);
    void CreateFollowButton(std::int32_t importedRewardAmount, engine::Sprite* importedImage, std::string url,
                            engine::Color color, const std::string& importedFollowText);
};

// Empty components the button template carries.
class FollowRequestResult : public engine::Component {};
class FollowResultActionType : public engine::Component {
public:
    void Start() override {}
    void Update() override {}
};

} // namespace VantorSDK::Scripts::FollowFeature

RT_TYPE_NAME(VantorSDK::Scripts::FollowFeature::FollowButton, "VantorSDK.Scripts.Follow_Feature.FollowButton")
RT_TYPE_NAME(VantorSDK::Scripts::FollowFeature::FollowRequestResult, "VantorSDK.Scripts.Follow_Feature.FollowRequestResult")
RT_TYPE_NAME(VantorSDK::Scripts::FollowFeature::FollowResultActionType,
             "VantorSDK.Scripts.Follow_Feature.FollowResultActionType")
