#include "engine/SignalReceiver.h"

#include "runtime/Exceptions.h"

namespace engine {

void SignalReceiver::SetReaction(int index, std::function<void()> reaction) {
    if (index < 0) throw rt::ArgumentOutOfRangeException("index", "A reaction index is 0 or more.");
    if (static_cast<size_t>(index) >= _reactions.size()) _reactions.resize(static_cast<size_t>(index) + 1);
    _reactions[static_cast<size_t>(index)] = std::move(reaction);
}

bool SignalReceiver::HasReaction(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _reactions.size() && _reactions[static_cast<size_t>(index)];
}

void SignalReceiver::Notify(int index) {
    if (!HasReaction(index)) return;
    // A copy: the reaction may replace itself (or destroy this object) while it runs.
    auto reaction = _reactions[static_cast<size_t>(index)];
    reaction();
}

} // namespace engine
