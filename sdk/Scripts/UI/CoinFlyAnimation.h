#pragma once
// A pooled burst of coin objects that fly from a start point to a target with the tweening library; a
// coin that arrives goes back to the pool and counts in Objects. A burst larger than the free pool sends
// only the free coins.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/tweening/Ease.h"
#include "runtime/TypeName.h"

#include <deque>

namespace VantorSDK::Scripts::UI {

class CoinFlyAnimation : public engine::Component {
public:
    // Editor-set.
    engine::Prefab coin;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> startPosition;
    int maxObjects = 0;
    float minAnimDuration = 0;
    float maxAnimDuration = 0;
    int animationAmount = 7;
    engine::Ease easeType = engine::Ease::Linear;
    float spread = 0;

    void Animate();
    int Objects() const { return _objects; }
    void SetObjects(int value) { _objects = value; }
    size_t PooledCount() const { return _pool.size(); }

    void Awake() override;

private:
    std::deque<engine::Ref<engine::GameObject>> _pool;
    engine::Vector3 _targetPosition;
    int _objects = 0;
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::CoinFlyAnimation, "VantorSDK.Scripts.UI.CoinFlyAnimation")
