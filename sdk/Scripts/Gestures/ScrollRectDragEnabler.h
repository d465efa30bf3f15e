#pragma once
// Lets a scroll view scroll along an axis only while its content overflows the viewport there (the view's
// own rectangle when it has no viewport); content exactly as large as the viewport does not scroll.
// Checked whenever this object's rectangle changes size.
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Gestures {

class ScrollRectDragEnabler : public engine::Component, public engine::IRectTransformDimensionsListener {
public:
    // Editor fields.
    engine::Ref<engine::ScrollRect> scrollRect;
    bool affectHorizontal = true;
    bool affectVertical = true;

    void OnRectTransformDimensionsChange() override;
};

} // namespace VantorSDK::Scripts::Gestures

RT_TYPE_NAME(VantorSDK::Scripts::Gestures::ScrollRectDragEnabler, "VantorSDK.Scripts.Gestures.ScrollRectDragEnabler")
