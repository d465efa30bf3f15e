#pragma once
// A graphic's colour blended channel by channel from minColor (factor 0) to maxColor (factor 1).
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "sdk/Scripts/UI/ChangeByFactor.h"

namespace VantorSDK::Scripts::UI {

class ChangeColorByFactor : public ChangeByFactor {
public:
    engine::Ref<engine::Graphic> targetGraphic;
    engine::Color minColor;
    engine::Color maxColor;

protected:
    void ApplyFactor(float normalizedFactor) override;
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::ChangeColorByFactor, "VantorSDK.Scripts.UI.ChangeColorByFactor")
