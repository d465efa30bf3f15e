#pragma once
// The named easing curves of the tweening library: each maps the elapsed fraction t of a tween (0..1)
// to its progress. Out-curves are the mirror images of the in-curves, in-out curves join the two halves.
// Back curves overshoot by `overshoot` (default 1.70158); elastic curves swing with `amplitude` (default
// 1, values below 1 count as 1) and `period` (default 0.3, or 0.45 for in-out).
#include "runtime/Enum.h"

#include <limits>

namespace engine {

enum class Ease {
    Unset = 0, // the library's default ease (TweenSettings::defaultEaseType)
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// The progress at elapsed fraction t (t is clamped to 0..1). Unset evaluates as Linear. A NaN
// overshoot / amplitude or a period of 0 takes the curve's default.
float EaseEvaluate(Ease ease, float t, float overshootOrAmplitude = std::numeric_limits<float>::quiet_NaN(),
                   float period = 0.0f);

} // namespace engine

// Names as the editor writes them ("OutCubic"); rt::EnumToString / rt::TryParseEnum read and write them.
RT_ENUM_NAMES(engine::Ease, {engine::Ease::Unset, "Unset"}, {engine::Ease::Linear, "Linear"},
              {engine::Ease::InSine, "InSine"}, {engine::Ease::OutSine, "OutSine"},
              {engine::Ease::InOutSine, "InOutSine"}, {engine::Ease::InQuad, "InQuad"},
              {engine::Ease::OutQuad, "OutQuad"}, {engine::Ease::InOutQuad, "InOutQuad"},
              {engine::Ease::InCubic, "InCubic"}, {engine::Ease::OutCubic, "OutCubic"},
              {engine::Ease::InOutCubic, "InOutCubic"}, {engine::Ease::InQuart, "InQuart"},
              {engine::Ease::OutQuart, "OutQuart"}, {engine::Ease::InOutQuart, "InOutQuart"},
              {engine::Ease::InQuint, "InQuint"}, {engine::Ease::OutQuint, "OutQuint"},
              {engine::Ease::InOutQuint, "InOutQuint"}, {engine::Ease::InExpo, "InExpo"},
              {engine::Ease::OutExpo, "OutExpo"}, {engine::Ease::InOutExpo, "InOutExpo"},
              {engine::Ease::InCirc, "InCirc"}, {engine::Ease::OutCirc, "OutCirc"},
              {engine::Ease::InOutCirc, "InOutCirc"}, {engine::Ease::InElastic, "InElastic"},
              {engine::Ease::OutElastic, "OutElastic"}, {engine::Ease::InOutElastic, "InOutElastic"},
              {engine::Ease::InBack, "InBack"}, {engine::Ease::OutBack, "OutBack"},
              {engine::Ease::InOutBack, "InOutBack"}, {engine::Ease::InBounce, "InBounce"},
              {engine::Ease::OutBounce, "OutBounce"}, {engine::Ease::InOutBounce, "InOutBounce"})
