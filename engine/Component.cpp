/*
 * Passes a component's requests on to its game object or the current engine: name, tag and active
 * state come from the object, enabling goes to the lifecycle, and coroutines go to the scheduler.
 * Cancellation and animation events are handled here from the component's own members.
 */
#include "engine/Component.h"

#include "engine/CoroutineScheduler.h"
#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/Lifecycle.h"
#include "engine/Transform.h"
#include "runtime/TypeName.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::name() const {
    // The function returns a reference, so a component without an object needs an empty string
    // that outlives the call.
    static const std::string empty;
    return _gameObject ? _gameObject->name() : empty;
}

void Component::SetName(std::string name) {
    if (_gameObject) _gameObject->SetName(std::move(name));
}

// The component must be attached to an object here; unlike name(), the tag has no fallback.
const std::string& Component::tag() const { return _gameObject->tag(); }
bool Component::CompareTag(std::string_view tag) const { return _gameObject->CompareTag(tag); }

void Component::SetEnabled(bool enabled) { Engine::Current().lifecycle(detail::Key()).SetEnabled(this, enabled); }

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy() && !IsDestroying();
}

Coroutine Component::StartCoroutine(Routine routine) {
    detail::AssertMainThread("StartCoroutine");
    if (!routine) {
        Console::LogError("StartCoroutine was given an empty routine.", this);
        return {};
    }
    if (!_gameObject->activeInHierarchy() || IsDestroying()) {
        Console::LogError("Coroutine couldn't be started because the game object '" + name() + "' is inactive!", this);
        return {};
    }
    return Engine::Current().scheduler(detail::Key()).Start(this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& coroutine) {
    if (!coroutine) return;
    auto& state = coroutine.State();
    // A handle to a routine started on another component is ignored, so a component stops only its
    // own.
    if (state->owner != this) return;
    Engine::Current().scheduler(detail::Key()).Stop(state);
}

void Component::StopAllCoroutines() { Engine::Current().scheduler(detail::Key()).StopAll(this); }

rt::CancellationToken Component::destroyCancellationToken() {
    // Made on the first request; later calls return tokens of the same source.
    if (!_destroySource) _destroySource = std::make_unique<rt::CancellationTokenSource>();
    return _destroySource->Token();
}

bool Component::HasAnimationEvent(const std::string& functionName) const {
    for (const auto& [name, handler] : _animationEvents)
        if (name == functionName) return true;
    return false;
}

bool Component::ReceiveAnimationEvent(const AnimationEvent& event) {
    bool received = false;
    // Tells after each handler whether this component still exists. If not, the loop must end
    // before it touches _animationEvents again; received is a local and can still be returned.
    Ref<Component> self(this);
    // By index: a handler may register further handlers.
    for (size_t i = 0; i < _animationEvents.size(); ++i) {
        // The size is read again on each pass, so a handler registered under this name during
        // delivery also runs in this call.
        if (_animationEvents[i].first != event.functionName) continue;
        received = true;
        auto handler = _animationEvents[i].second; // a copy: the handler may destroy what holds it
        handler(event);
        if (!self) break;
    }
    return received;
}

std::string Component::ToString() const { return name() + " (" + rt::TypeNameOf(*this).FullName + ")"; }

} // namespace engine
