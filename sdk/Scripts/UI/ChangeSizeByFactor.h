#pragma once
// Scale, rectangle size and preferred layout sizes driven by the factor: each chosen property moves
// linearly from its minimum (factor 0) to its maximum (factor 1). A new factor marks the size dirty and
// the next frame applies it, so many factors in one frame cost one change.
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/ui/LayoutElement.h"
#include "sdk/Scripts/UI/ChangeByFactor.h"

namespace VantorSDK::Scripts::UI {

class ChangeSizeByFactor : public ChangeByFactor {
public:
    enum class DrivenProperties : int {
        None = 0,
        Scale = 1,
        Width = 2,
        Height = 4,
        PreferredWidth = 8,
        PreferredHeight = 16
    };

    DrivenProperties propertiesToDrive = DrivenProperties::None;
    engine::Vector3 minScale{0, 0, 0};
    engine::Vector3 maxScale{1, 1, 1};
    float minWidth = 0, maxWidth = 0;
    float minHeight = 0, maxHeight = 0;
    engine::Ref<engine::LayoutElement> layoutElement;
    float preferredWidthMin = 0, preferredWidthMax = 0;
    float preferredHeightMin = 0, preferredHeightMax = 0;

    bool Drives(DrivenProperties property) const {
        return (static_cast<int>(propertiesToDrive) & static_cast<int>(property)) != 0;
    }
    bool IsDirty() const { return _dirtyFlag; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void ApplyFactor(float normalizedFactor) override;

private:
    engine::RectTransform* RectTransform();

    engine::Ref<engine::RectTransform> _rectTransform;
    engine::DrivenRectTransformTracker _tracker;
    bool _dirtyFlag = false;
};

constexpr ChangeSizeByFactor::DrivenProperties operator|(ChangeSizeByFactor::DrivenProperties a,
                                                         ChangeSizeByFactor::DrivenProperties b) {
    return ChangeSizeByFactor::DrivenProperties(static_cast<int>(a) | static_cast<int>(b));
}

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::ChangeSizeByFactor, "VantorSDK.Scripts.UI.ChangeSizeByFactor")
