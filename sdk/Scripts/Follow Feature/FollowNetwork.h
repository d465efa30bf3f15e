#pragma once
// The network the follow button offers: the server's name and reward with the table's icon, page,
// colour and whether the page can be followed (else only visited). An empty one has no name.
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/rendering/Sprite.h"
#include "runtime/TypeName.h"

#include <cstdint>
#include <string>

namespace engine {
}

namespace VantorSDK::Scripts::FollowFeature {

class FollowNetwork {
public:
    FollowNetwork() = default;
    FollowNetwork(std::string network, std::int32_t rewardAmount, engine::Ref<engine::Sprite> icon, std::string url,
                  engine::Color color, bool allowFollow)
        : _network(std::move(network)), _rewardAmount(rewardAmount), _icon(std::move(icon)), _url(std::move(url)),
          _color(color), _allowFollow(allowFollow) {}

    const std::string& Network() const { return _network; }
    std::int32_t RewardAmount() const { return _rewardAmount; }
    engine::Sprite* Icon() const { return _icon.Get(); }
    const std::string& Url() const { return _url; }
    engine::Color Color() const { return _color; }
    bool AllowFollow() const { return _allowFollow; }

private:
    std::string _network;
    std::int32_t _rewardAmount = 0;
    engine::Ref<engine::Sprite> _icon;
    std::string _url;
    engine::Color _color = engine::Color::white();
    bool _allowFollow = false;
};

} // namespace VantorSDK::Scripts::FollowFeature

RT_TYPE_NAME(VantorSDK::Scripts::FollowFeature::FollowNetwork, "VantorSDK.Scripts.Follow_Feature.FollowNetwork")
