/*
 * Keeps each toggle's on flag in step with its group. Clicks, setters and joining a group all
 * change the flag through Set, which applies the group's rules and turns other members off through
 * their own Set. SetGroup keeps the toggle's link and the group's list matched.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

ToggleGroup* Toggle::group() const { return dynamic_cast<ToggleGroup*>(_group.Get()); }

void Toggle::SetGroup(ToggleGroup* newGroup) {
    // Leaving first means that rejoining the same group adds no duplicate; null entries are
    // dropped on the way.
    if (ToggleGroup* old = group())
        std::erase_if(old->_toggles, [this](const Ref<Toggle>& t) { return !t || t.Get() == this; });
    _group = newGroup;
    if (newGroup) {
        newGroup->_toggles.emplace_back(this);
        // Joining a group that already has one on turns this one off.
        if (_isOn)
            for (Toggle* other : newGroup->toggles())
                if (other != this && other->_isOn) {
                    Set(false, false);
                    break;
                }
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) return;
    ToggleGroup* g = group();
    // Applies only to notifying changes, so SetIsOnWithoutNotify can leave a group with none on.
    if (!on && g && !g->allowSwitchOff && notify) {
        auto members = g->toggles();
        bool otherOn = std::any_of(members.begin(), members.end(), [this](Toggle* t) { return t != this && t->_isOn; });
        if (!otherOn) return; // the last one on stays on
    }
    // Must be set before the others are turned off: each of them looks for another member that is
    // on, and would refuse to switch off without finding this one.
    _isOn = on;
    if (on && g)
        for (Toggle* other : g->toggles())
            if (other != this && other->_isOn) other->Set(false, notify);
    if (notify) onValueChanged.Raise(on);
}

// True means the click was accepted, even if the group then kept the toggle on.
bool Toggle::Click() {
    if (!IsInteractable()) return false;
    SetIsOn(!_isOn);
    return true;
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) Click();
}

void Toggle::OnDestroy() { SetGroup(nullptr); }

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> result;
    for (const auto& t : _toggles)
        if (t) result.push_back(t.Get());
    return result;
}

bool ToggleGroup::AnyTogglesOn() const {
    auto members = toggles();
    return std::any_of(members.begin(), members.end(), [](Toggle* t) { return t->isOn(); });
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool allowed = allowSwitchOff;
    // Lifted for the loop, since otherwise a notifying switch-off of the last one on would be
    // refused.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) {
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = allowed;
}

} // namespace engine
