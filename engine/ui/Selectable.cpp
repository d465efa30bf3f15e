/*
 * Pointer and selection events only set or clear flags; the state is worked out from them at each
 * query, so a change in a canvas group above shows without any event here.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Selectable::targetGraphic() const { return dynamic_cast<Graphic*>(_targetGraphic.Get()); }
void Selectable::SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order ranks the states: a selected control that is held down reports Pressed, and a
    // non-interactable one Disabled whatever its flags hold.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_selected) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) _pointerDown = true;
}
// Cleared without the interactable check, so a control disabled during a press does not stay
// pressed.
void Selectable::OnPointerUp(PointerEventData&) { _pointerDown = false; }
void Selectable::OnSelect(BaseEventData&) { _selected = true; }
void Selectable::OnDeselect(BaseEventData&) { _selected = false; }
void Selectable::OnDisable() {
    _pointerDown = false;
    _selected = false;
}

} // namespace engine
