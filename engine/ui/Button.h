#pragma once
// A button: a click (a pointer pressed and released over it, or Click from code and tests) on an
// interactable button raises onClick, whose listeners run in the order they were added.
#include "engine/ui/Selectable.h"
#include "runtime/Event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    rt::Event<> onClick;

    // What a click does; nothing when the button is not interactable. Whether it clicked.
    bool Click();

    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace engine
