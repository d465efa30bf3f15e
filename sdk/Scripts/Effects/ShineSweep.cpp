/*
 * Builds a tween that starts from the shine's current x, so the first sweep depends on where the
 * shine was placed and later ones start at minus offset.
 */
#include "sdk/Scripts/Effects/ShineSweep.h"

#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/tweening/Tweens.h"

namespace VantorSDK::Scripts::Effects {

void ShineSweep(engine::Transform* shine, float offset, float seconds, float delay, engine::TweenId id,
                bool unscaled, std::function<void()> done) {
    engine::Ref<engine::Transform> target(shine);
    auto& tween = engine::Tweens::LocalMoveX(shine, offset, seconds)
                      .SetEase(engine::Ease::Linear)
                      .SetDelay(delay)
                      .SetUpdate(unscaled)
                      .OnComplete([target, offset, done = std::move(done)] {
                          // The transform may be gone by now; done still runs, so the caller's
                          // flag is cleared either way.
                          if (target) {
                              auto position = target->localPosition();
                              position.x = -offset;
                              target->SetLocalPosition(position);
                          }
                          if (done) done();
                      });
    if (!id.empty()) tween.SetId(std::move(id));
}

} // namespace VantorSDK::Scripts::Effects
