/*
 * Holds the input state of a run and changes it from a queue. The Queue functions only append
 * actions; Update first ends the previous frame's one-frame flags, then applies at most one action
 * and lets MouseEvents react. Queries read the resulting state, so between two updates they keep
 * giving the same answers.
 */
#include "engine/input/Input.h"

#include "engine/Console.h"
#include "engine/RunStatic.h"
#include "engine/input/MouseEvents.h"
#include "engine/rendering/Camera.h"
#include "runtime/Exceptions.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>

namespace engine {

namespace {
// One queued step. Which fields count depends on the kind: screen for Down and Move, world for
// WorldDown, key for the key kinds; Up needs the pointer id alone.
struct Action {
    enum class Kind { Down, Move, Up, WorldDown, KeyDown, KeyUp } kind;
    int pointerId = 0;
    Vector2 screen;
    Vector3 world;
    KeyCode key = KeyCode::None;
};

// A pointer's entry lives from its press until the update after its release. The flags pressed,
// released and moved, and the delta, describe one frame; held lasts.
struct Pointer {
    Vector2 position;
    Vector2 delta;
    bool held = false, pressed = false, released = false, moved = false;
};

struct State {
    std::deque<Action> queue;
    std::map<int, Pointer> pointers;
    // Kept apart from pointer 0 so that the mouse has a position while nothing is pressed.
    Vector2 mouse;
    // keysHeld lasts from down to up, while the other two sets are emptied by each update.
    std::set<KeyCode> keysHeld, keysDown, keysUp;
    Vector3 acceleration;
    bool gyroSupported = false;
};
// One per run.
RunStatic<State> g_state;
State& S() { return *g_state; }

// Null while pointer 0 has no entry, which is the normal state between presses.
const Pointer* Mouse() {
    auto it = S().pointers.find(0);
    return it == S().pointers.end() ? nullptr : &it->second;
}
} // namespace

Vector3 Input::acceleration() { return S().acceleration; }
bool Input::gyroSupported() { return S().gyroSupported; }
void Input::SetAcceleration(Vector3 acceleration) { S().acceleration = acceleration; }
void Input::SetGyroSupported(bool supported) { S().gyroSupported = supported; }

Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0}; }

// Only button 0 exists, as it stands for pointer 0; other buttons read as not pressed.
bool Input::GetMouseButton(int button) {
    auto* m = Mouse();
    return button == 0 && m && m->held;
}
bool Input::GetMouseButtonDown(int button) {
    auto* m = Mouse();
    return button == 0 && m && m->pressed;
}
bool Input::GetMouseButtonUp(int button) {
    auto* m = Mouse();
    return button == 0 && m && m->released;
}

std::vector<Touch> Input::touches() {
    std::vector<Touch> result;
    for (const auto& [id, p] : S().pointers) {
        // A released touch is still listed for its last frame, or callers would never see its
        // Ended phase.
        if (!p.held && !p.released) continue;
        Touch t;
        t.fingerId = id;
        t.position = p.position;
        t.deltaPosition = p.delta;
        // The order decides when several flags could apply: a press wins over a release, and a
        // release over a move.
        t.phase = p.pressed ? TouchPhase::Began
                  : p.released ? TouchPhase::Ended
                  : p.moved  ? TouchPhase::Moved
                             : TouchPhase::Stationary;
        result.push_back(t);
    }
    return result;
}

int Input::touchCount() { return static_cast<int>(touches().size()); }

Touch Input::GetTouch(int index) {
    auto all = touches();
    if (index < 0 || index >= static_cast<int>(all.size())) throw rt::ArgumentOutOfRangeException("index");
    return all[static_cast<size_t>(index)];
}

bool Input::GetKey(KeyCode key) { return S().keysHeld.count(key) != 0; }
bool Input::GetKeyDown(KeyCode key) { return S().keysDown.count(key) != 0; }
bool Input::GetKeyUp(KeyCode key) { return S().keysUp.count(key) != 0; }
bool Input::anyKeyDown() { return !S().keysDown.empty(); }

std::vector<PointerFrame> Input::PointerFrames() {
    std::vector<PointerFrame> result;
    for (const auto& [id, p] : S().pointers)
        if (p.held || p.released) result.push_back({id, p.position, p.delta, p.pressed, p.released, p.held});
    return result;
}

void Input::QueuePointerDown(Vector2 screenPoint, int pointerId) {
    S().queue.push_back({Action::Kind::Down, pointerId, screenPoint, {}, KeyCode::None});
}
void Input::QueuePointerMove(Vector2 screenPoint, int pointerId) {
    S().queue.push_back({Action::Kind::Move, pointerId, screenPoint, {}, KeyCode::None});
}
void Input::QueuePointerUp(int pointerId) { S().queue.push_back({Action::Kind::Up, pointerId, {}, {}, KeyCode::None}); }
void Input::QueueTap(Vector2 screenPoint, int pointerId) {
    QueuePointerDown(screenPoint, pointerId);
    QueuePointerUp(pointerId);
}
// The world point is stored as it is and converted only when the press is applied, so camera
// movement in the frames before that is taken into account.
void Input::QueueWorldTap(Vector3 worldPoint) {
    S().queue.push_back({Action::Kind::WorldDown, 0, {}, worldPoint, KeyCode::None});
    QueuePointerUp(0);
}
void Input::QueueKeyDown(KeyCode key) { S().queue.push_back({Action::Kind::KeyDown, 0, {}, {}, key}); }
void Input::QueueKeyUp(KeyCode key) { S().queue.push_back({Action::Kind::KeyUp, 0, {}, {}, key}); }
void Input::QueueKeyPress(KeyCode key) {
    QueueKeyDown(key);
    QueueKeyUp(key);
}
bool Input::HasQueuedInput() { return !S().queue.empty(); }

void Input::Update() {
    auto& s = S();
    // What happened last frame is over: released pointers leave, the others stay held.
    for (auto it = s.pointers.begin(); it != s.pointers.end();) {
        // The release has been visible for a whole frame by now, so the entry can go.
        if (it->second.released) {
            it = s.pointers.erase(it);
            continue;
        }
        it->second.pressed = it->second.moved = false;
        it->second.delta = {};
        ++it;
    }
    s.keysDown.clear();
    s.keysUp.clear();
    if (s.queue.empty()) {
        // Runs on frames without an action too, so MouseEvents steps once per update whether or
        // not anything was queued.
        MouseEvents::Step();
        return;
    }
    Action action = s.queue.front();
    s.queue.pop_front();
    switch (action.kind) {
    case Action::Kind::WorldDown: {
        Camera* camera = Camera::main();
        if (!camera) {
            Console::LogWarning("Input: a world tap needs a main camera; the tap is dropped.");
            // Its release has nothing to release.
            if (!s.queue.empty() && s.queue.front().kind == Action::Kind::Up && s.queue.front().pointerId == 0) s.queue.pop_front();
            break;
        }
        Vector3 screen = camera->WorldToScreenPoint(action.world);
        // From here a world tap is an ordinary press at the converted point. For example, with 100
        // pixels per unit and the view centred on (500, 1000), world (0.2, 0.3) becomes (520,
        // 1030).
        action.screen = {screen.x, screen.y};
        [[fallthrough]];
    }
    case Action::Kind::Down: {
        auto& p = s.pointers[action.pointerId];
        if (p.held) break; // already down: a second press without a release is ignored
        p.delta = action.screen - p.position;
        p.position = action.screen;
        p.held = p.pressed = true;
        break;
    }
    case Action::Kind::Move: {
        auto it = s.pointers.find(action.pointerId);
        // Moving a pointer that is not down creates no entry, so a hover yields no touch and no
        // pointer frame.
        if (it == s.pointers.end() || !it->second.held) {
            if (action.pointerId == 0) s.mouse = action.screen; // a hovering mouse
            break;
        }
        it->second.delta = action.screen - it->second.position;
        it->second.position = action.screen;
        it->second.moved = true;
        break;
    }
    case Action::Kind::Up: {
        auto it = s.pointers.find(action.pointerId);
        // A release without a press is ignored, though it has used up this frame's action.
        if (it == s.pointers.end() || !it->second.held) break;
        it->second.held = false;
        // The entry stays in the map so that GetMouseButtonUp, touches and PointerFrames can
        // report the release until the next update.
        it->second.released = true;
        break;
    }
    case Action::Kind::KeyDown:
        // insert tells whether the key was new: a second down while it is held does not count as
        // another key-down.
        if (s.keysHeld.insert(action.key).second) s.keysDown.insert(action.key);
        break;
    case Action::Kind::KeyUp:
        // Likewise, a key that was not held reports no key-up.
        if (s.keysHeld.erase(action.key)) s.keysUp.insert(action.key);
        break;
    }
    // Done before MouseEvents::Step so that mousePosition() is current while it runs. Once the
    // pointer is gone, the mouse stays where it was last seen.
    if (auto* m = Mouse()) s.mouse = m->position;
    MouseEvents::Step();
}

} // namespace engine
