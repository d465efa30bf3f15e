#pragma once
// Layout helpers of scroll views and overlays: ScrollViewContentFitter sizes a scroll view's content to
// its layout's preferred or minimum size per axis; StayAsLastChild keeps its object drawn above its
// siblings by moving it to the end whenever its size changes.
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutInterfaces.h"
#include "runtime/Enum.h"
#include "runtime/TypeName.h"

#include <cstdint>

namespace VantorSDK::Scripts::UI {

class ScrollViewContentFitter : public engine::Component,
                                public engine::ILayoutSelfController,
                                public engine::IRectTransformDimensionsListener {
public:
    enum class ConstraintType : std::int32_t { None = 0, Preferred = 1, Min = 2 };
    ConstraintType horizontalConstraint = ConstraintType::None;
    ConstraintType verticalConstraint = ConstraintType::Preferred;

    void SetLayoutHorizontal() override { Fit(0, horizontalConstraint); }
    void SetLayoutVertical() override { Fit(1, verticalConstraint); }
    void OnRectTransformDimensionsChange() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis, ConstraintType constraint);
    void Rebuild();
    engine::DrivenRectTransformTracker _tracker;
};

class StayAsLastChild : public engine::Component, public engine::IRectTransformDimensionsListener {
public:
    void OnRectTransformDimensionsChange() override { transform()->SetAsLastSibling(); }
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::ScrollViewContentFitter, "VantorSDK.Scripts.UI.ScrollViewContentFitter")
RT_TYPE_NAME(VantorSDK::Scripts::UI::StayAsLastChild, "VantorSDK.Scripts.UI.StayAsLastChild")
RT_ENUM_NAMES(VantorSDK::Scripts::UI::ScrollViewContentFitter::ConstraintType,
              {VantorSDK::Scripts::UI::ScrollViewContentFitter::ConstraintType::None, "None"},
              {VantorSDK::Scripts::UI::ScrollViewContentFitter::ConstraintType::Preferred, "Preferred"},
              {VantorSDK::Scripts::UI::ScrollViewContentFitter::ConstraintType::Min, "Min"})
