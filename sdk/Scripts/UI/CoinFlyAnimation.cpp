/*
 * Fills a pool with inactive coins in Awake and sends some of them flying on each Animate. A coin
 * leaves the front of the pool at launch and returns to the back from its tween's completion
 * callback, so coins in flight are never picked twice.
 */
#include "sdk/Scripts/UI/CoinFlyAnimation.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/tweening/Tweens.h"

namespace VantorSDK::Scripts::UI {

void CoinFlyAnimation::Awake() {
    // Kept as the destination for coins launched when target is no longer set.
    _targetPosition = target ? target->position() : engine::Vector3::zero();
    engine::Console::Log("CoinFlyAnimation: " + _targetPosition.ToString());
    for (int i = 0; i < maxObjects; ++i) {
        auto* copy = engine::Object::Instantiate(coin);
        if (!copy) break;
        copy->transform()->SetParent(transform(), true);
        copy->SetActive(false);
        _pool.emplace_back(copy);
    }
}

void CoinFlyAnimation::Animate() {
    engine::Console::Log("Animate");
    engine::Ref<CoinFlyAnimation> self(this);
    for (int i = 0; i < animationAmount; ++i) {
        // With 5 free coins and an animationAmount of 7, five fly and the last two passes do
        // nothing.
        if (_pool.empty()) continue;
        engine::Ref<engine::GameObject> flying = _pool.front();
        _pool.pop_front();
        if (!flying) continue;
        flying->SetActive(true);
        engine::Vector3 from = startPosition ? startPosition->position() : transform()->position();
        from.x += engine::Random::Range(-spread, spread);
        flying->transform()->SetPosition(from);
        const float duration = engine::Random::Range(minAnimDuration, maxAnimDuration);
        // Read once per launch, so a coin does not follow a target that moves during its flight.
        const engine::Vector3 to = target ? target->position() : _targetPosition;
        // The callback runs after Animate has returned, so it holds Refs and checks both the
        // component and the coin before using them.
        engine::Tweens::Move(flying->transform(), to, duration).SetEase(easeType).OnComplete([self, flying] {
            if (!self || !flying) return;
            flying->SetActive(false);
            self->_pool.push_back(flying);
            ++self->_objects;
        });
    }
}

} // namespace VantorSDK::Scripts::UI
