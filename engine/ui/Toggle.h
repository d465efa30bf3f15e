#pragma once
// A toggle: on or off. A click on an interactable toggle flips it; setting isOn raises onValueChanged
// only when the value changes (SetIsOnWithoutNotify never does). Toggles of one group are exclusive: one
// turning on turns the others off, and the last one on stays on unless the group allows switching off.
#include "engine/ui/Selectable.h"
#include "runtime/Event.h"

#include <vector>

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    rt::Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* group);
    bool Click();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    bool _isOn = true;
    Ref<Object> _group;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    std::vector<Toggle*> toggles() const;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool sendCallback = true);

private:
    friend class Toggle;
    std::vector<Ref<Toggle>> _toggles;
};

} // namespace engine
