/*
 * Moves a view between four states: Show and Hide enter a transition through Begin, and Finish
 * settles it and raises the matching event, called by Begin for a zero duration or by Update once
 * the time is up. Messages and the static calls by name lead to the same Show and Hide.
 */
#include "platform/navigation/View.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

#include <algorithm>

namespace platform::navigation {

const char* ToString(VisibilityState state) {
    switch (state) {
    case VisibilityState::Visible: return "Visible";
    case VisibilityState::Hidden: return "Hidden";
    case VisibilityState::Showing: return "Showing";
    case VisibilityState::Hiding: return "Hiding";
    }
    // Reached only by a value outside the four enumerators.
    return "Visible";
}

void View::SetShowPreset(const std::string& presetCategory, const std::string& presetName) {
    showAnimation = AnimationPresets::Load(presetCategory, presetName);
}

void View::SetHidePreset(const std::string& presetCategory, const std::string& presetName) {
    hideAnimation = AnimationPresets::Load(presetCategory, presetName);
}

void View::Show(bool instantAction) {
    // Only a repeated show is ignored. A show during a hide takes over with its full duration, and
    // the interrupted hide does not raise becameHidden.
    if (_visibility == VisibilityState::Visible || _visibility == VisibilityState::Showing) return;
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    Begin(VisibilityState::Showing, instantAction ? std::nullopt : showAnimation);
}

void View::Hide(bool instantAction) {
    if (_visibility == VisibilityState::Hidden || _visibility == VisibilityState::Hiding) return;
    Begin(VisibilityState::Hiding, instantAction ? std::nullopt : hideAnimation);
}

void View::Begin(VisibilityState transition, const std::optional<AnimationPreset>& animation) {
    _visibility = transition;
    const float duration = animation ? animation->duration : 0.0f;
    // Begun at 10.0 s with a 0.25 s preset, the transition ends in the first Update at or after
    // 10.25 s.
    _endsAt = engine::Time::unscaledTimeAsDouble() + duration;
    if (duration <= 0) Finish();
}

void View::Update() {
    if ((IsShowing() || IsHiding()) && engine::Time::unscaledTimeAsDouble() >= _endsAt) Finish();
}

void View::Finish() {
    if (IsShowing()) {
        _visibility = VisibilityState::Visible;
        becameVisible.Raise();
    } else if (IsHiding()) {
        // The state is settled before the event, so a handler that asks the view already finds it
        // hidden.
        _visibility = VisibilityState::Hidden;
        becameHidden.Raise();
        if (deactivateGameObjectWhenHidden) gameObject()->SetActive(false);
    }
}

std::vector<View*> View::Find(const std::string& category, const std::string& name) {
    std::vector<View*> found;
    for (auto* view : engine::Object::FindObjectsOfType<View>(true))
        if (view->category == category && view->viewName == name) found.push_back(view);
    return found;
}

// The result tells whether a view matched, not whether one changed: it is true for a view already
// visible.
bool View::ShowView(const std::string& category, const std::string& name, bool instantAction) {
    auto views = Find(category, name);
    for (auto* view : views) view->Show(instantAction);
    return !views.empty();
}

bool View::HideView(const std::string& category, const std::string& name, bool instantAction) {
    auto views = Find(category, name);
    for (auto* view : views) view->Hide(instantAction);
    return !views.empty();
}

} // namespace platform::navigation

namespace platform::navigation {

// Subscribes here rather than on enabling, so deactivating the object does not end the listening.
// If both message fields are empty at this point, messages set later go unheard.
void View::Start() {
    if ((!showOnMessage.empty() || !hideOnMessages.empty()) && !_listening) {
        GameEventMessages::Received() += rt::Delegate<GameEventMessage>::Member<&View::OnMessage>(this);
        _listening = true;
    }
    if (startHidden) Hide(true);
}

// The subscription holds a pointer to this view, so it must end with it. The flag covers a view
// destroyed before Start ran.
void View::OnDestroy() {
    if (_listening) GameEventMessages::Received() -= rt::Delegate<GameEventMessage>::Member<&View::OnMessage>(this);
    _listening = false;
}

void View::OnMessage(GameEventMessage message) {
    if (message.Name() == showOnMessage) Show();
    // Tested after the show, so a name set for both leaves the view hiding or hidden.
    if (std::find(hideOnMessages.begin(), hideOnMessages.end(), message.Name()) != hideOnMessages.end()) Hide();
}

} // namespace platform::navigation
