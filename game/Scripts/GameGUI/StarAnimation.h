#pragma once
// The flight of an awarded star, on the star-flight template beside its timeline: when the timeline's
// clip starts, x and y curves are built from where the object stands (time 0) to targetPos (time 1), and
// every frame of the clip moves it to the curves' values at the clip's time.
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/TimelinePlayer.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::GameGUI {

class StarAnimation : public engine::Component {
public:
    engine::AnimationCurve curveX, curveY;
    engine::Vector2 targetPos;

    // The clip on timeline that drives this flight, from start for duration seconds.
    void AddClipTo(engine::TimelinePlayer& timeline, double start = 0, double duration = 1);
    void OnClipStart();
    void ProcessFrame(double clipTime);
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::StarAnimation, "Tessary.Scripts.GameGUI.StarAnimation")
