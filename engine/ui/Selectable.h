#pragma once
// The base of UI controls: whether the control takes input (interactable, and every canvas group above
// allows interaction), the graphic that shows its state, and its state from the pointer (normal,
// highlighted, pressed, selected, disabled).
#include "engine/Component.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/PointerEventData.h"

namespace engine {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler, public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Interactable and allowed by the canvas groups above, on an active object.
    bool IsInteractable() const;
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    SelectionState currentSelectionState() const;
    bool isPointerDown() const { return _pointerDown; }
    bool hasSelection() const { return _selected; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnDisable() override;

private:
    bool _interactable = true;
    bool _pointerDown = false;
    bool _selected = false;
    Ref<Object> _targetGraphic;
};

} // namespace engine
