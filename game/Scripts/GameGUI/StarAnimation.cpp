/*
 * Flies an object along a straight line on a timeline clip. Starting the clip fixes the x and y
 * curves that each frame then reads, so targetPos must be set before the clip starts.
 */
#include "game/Scripts/GameGUI/StarAnimation.h"

#include "engine/Ref.h"

namespace Tessary::Scripts::GameGUI {

void StarAnimation::AddClipTo(engine::TimelinePlayer& timeline, double start, double duration) {
    // The callbacks hold a Ref and test it, so a clip that outlives this component does nothing.
    engine::Ref<StarAnimation> self(this);
    timeline.AddClip({start, duration,
                      [self] {
                          if (self) self->OnClipStart();
                      },
                      [self](double clipTime, double) {
                          if (self) self->ProcessFrame(clipTime);
                      }});
}

void StarAnimation::OnClipStart() {
    const engine::Vector3 from = transform()->position();
    curveX = engine::AnimationCurve::Linear(0, from.x, 1, targetPos.x);
    curveY = engine::AnimationCurve::Linear(0, from.y, 1, targetPos.y);
}

void StarAnimation::ProcessFrame(double clipTime) {
    const auto t = static_cast<float>(clipTime);
    const engine::Vector3 at = transform()->position();
    // The curves cover only x and y; z stays as it is.
    transform()->SetPosition({curveX.Evaluate(t), curveY.Evaluate(t), at.z});
}

} // namespace Tessary::Scripts::GameGUI
