#pragma once
// Layout controllers that size an element from something else: MaintainRelativeSizeToParentConstraint
// keeps it inset from its parent's edges by fractions of the parent's size; MatchVisibleSizeInScrollView
// gives it the size of the part of a proxy element that shows in a scroll view's viewport.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/ScrollRect.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::UI {

class MaintainRelativeSizeToParentConstraint : public engine::Component,
                                               public engine::ILayoutSelfController,
                                               public engine::IRectTransformDimensionsListener {
public:
    // Fractions of the parent's size.
    float relativeLeft = 0, relativeRight = 0, relativeTop = 0, relativeBottom = 0;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    void OnRectTransformDimensionsChange() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::RectTransform* Parent();
    engine::DrivenRectTransformTracker _tracker;
};

class MatchVisibleSizeInScrollView : public engine::Component,
                                     public engine::ILayoutSelfController,
                                     public engine::IRectTransformDimensionsListener {
public:
    engine::Ref<engine::ScrollRect> scrollRectContainingProxy;
    engine::Ref<engine::RectTransform> proxyElement;
    bool syncProxyActiveState = true;
    float minWidth = 0, minHeight = 0;
    float maxWidth = 0, maxHeight = 0;
    bool limitMaxWidth = false, limitMaxHeight = false;
    float additionalWidth = 0, additionalHeight = 0;
    bool matchHorizontal = false, matchVertical = false;
    rt::Event<float> horizontalProportionChanged;
    rt::Event<float> verticalProportionChanged;

    // The proxy's part inside the viewport, in the proxy's own space.
    engine::Rect VisibleRect() const;

    void SetLayoutHorizontal() override { Match(0); }
    void SetLayoutVertical() override { Match(1); }
    void OnRectTransformDimensionsChange() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Match(int axis);
    void OnScrolled(engine::Vector2);
    void MarkForRebuild();
    engine::DrivenRectTransformTracker _tracker;
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::MaintainRelativeSizeToParentConstraint,
             "VantorSDK.Scripts.UI.MaintainRelativeSizeToParentConstraint")
RT_TYPE_NAME(VantorSDK::Scripts::UI::MatchVisibleSizeInScrollView, "VantorSDK.Scripts.UI.MatchVisibleSizeInScrollView")
