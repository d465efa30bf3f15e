#pragma once
// Gives a target canvas or renderer the sorting layer of a source canvas's root and the source's order
// plus a relative one. Kept for older screens: the shared foundation's sorting modifier replaces it.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/rendering/Renderer.h"
#include "engine/ui/Canvas.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::UI {

class RelativeSortingOrder : public engine::Component {
public:
    engine::Ref<engine::Canvas> sourceCanvas;
    engine::Ref<engine::Canvas> targetCanvas;
    engine::Ref<engine::Renderer> targetRenderer;
    int relativeOrder = 0;
    bool applyOnStart = true;
    rt::Event<RelativeSortingOrder*> onSortingOrderChanged;

    void SetSourceCanvas(engine::Canvas* canvas, bool applyImmediately);
    void Apply();

    void Start() override;

private:
    static engine::Routine ApplyAtEndOfFrame(engine::Ref<RelativeSortingOrder> self);
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::RelativeSortingOrder, "VantorSDK.Scripts.UI.RelativeSortingOrder")
