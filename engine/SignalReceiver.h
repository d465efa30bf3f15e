#pragma once
// The reactions a timeline's signal markers call, by index. A template's builder binds the reactions it
// owns; code that spawns the template binds the others (SetReaction replaces one, growing the list as
// needed). A marker whose index holds no reaction does nothing.
//
//   auto* receiver = go->AddComponent<engine::SignalReceiver>();
//   receiver->SetReaction(1, [] { /* the blast */ });
//   timeline->AddSignal(0.4, 1);   // TimelinePlayer on the same object
#include "engine/Component.h"

#include <functional>
#include <vector>

namespace engine {

class SignalReceiver : public Component {
public:
    // Replaces reaction `index` (from 0); the list grows with empty reactions up to it. A negative index
    // raises ArgumentOutOfRangeException.
    void SetReaction(int index, std::function<void()> reaction);
    // The call a marker makes: runs reaction `index` if one is set; any other index does nothing.
    void Notify(int index);
    int reactionCount() const { return static_cast<int>(_reactions.size()); }
    bool HasReaction(int index) const;

private:
    std::vector<std::function<void()>> _reactions;
};

} // namespace engine
