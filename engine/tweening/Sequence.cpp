/*
 * Plays a list of tweens and callbacks on one shared timeline. The building methods place items
 * sorted by start time and extend _duration; once the sequence has started, Locked refuses
 * changes. Apply turns a loop position into a timeline position, and Render moves each item to its
 * own local time there, comparing with _rendered to tell forward from backward. Nested tweens are
 * driven by the sequence alone and end with it through OnKilled.
 */
#include "engine/tweening/Sequence.h"

#include "engine/Console.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Frame deltas add up to a hair off an item's time; closer than this counts as reached.
constexpr double kReachTolerance = 1e-7;
} // namespace

Sequence::Sequence() {
    // A sequence's own time runs linearly; its tweens carry their eases.
    SetEase(Ease::Linear);
}

// A callback takes no time, so it ends where it starts.
double Sequence::Item::End() const { return tween ? start + tween->FullDuration() : start; }

// True means the caller must leave the sequence unchanged. An inactive sequence refuses silently,
// a started one logs an error.
bool Sequence::Locked(const char* operation) const {
    if (!IsActive()) return true;
    if (IsInitialized()) {
        Console::LogError(std::string("Sequence.") + operation + ": a sequence cannot change once it has started.");
        return true;
    }
    return false;
}

void Sequence::Place(double start, Tween& tween) {
    if (&tween == this) {
        Console::LogError("Sequence: a sequence cannot contain itself.");
        return;
    }
    if (!tween.IsActive() || tween.IsNested() || tween.IsInitialized()) {
        Console::LogError("Sequence: only a new tween that is not in another sequence can be added.");
        return;
    }
    // Marks the tween as nested, so a second attempt to add it, here or to another sequence, is
    // refused above.
    tween.Nest();
    Item item;
    item.start = start < 0 ? 0 : start;
    item.tween = tween.shared_from_this();
    _lastStart = item.start;
    // Keep the items in start order; equal starts keep the order they were added in.
    auto at = std::upper_bound(_items.begin(), _items.end(), item.start, [](double s, const Item& i) { return s < i.start; });
    _items.insert(at, item);
    // The tween's length counts towards _duration only at this moment, so settings that change it
    // belong before the tween is added.
    _duration = std::max(_duration, item.End());
}

// Example: Append a 1 s tween (starts at 0), AppendInterval(0.5), Append a 2 s tween (starts at
// 1.5, ends at 3.5), then Join a 1 s tween: it starts at 1.5 too, and _duration stays 3.5.
Sequence& Sequence::Append(Tween& tween) {
    if (!Locked("Append")) Place(_duration, tween);
    return *this;
}

// _lastStart belongs to the tween placed last, also by Insert; intervals appended and callbacks
// added since then do not move it.
Sequence& Sequence::Join(Tween& tween) {
    if (!Locked("Join")) Place(_lastStart, tween);
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween& tween) {
    if (!Locked("Insert")) Place(atTime, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!Locked("AppendInterval") && seconds > 0) _duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    // Written as !(seconds > 0) so that NaN is refused along with zero and negative values.
    if (Locked("PrependInterval") || !(seconds > 0)) return *this;
    // All starts move by the same amount, so the list stays sorted; _lastStart moves along so that
    // a later Join still meets its tween.
    for (auto& item : _items) item.start += seconds;
    _lastStart += seconds;
    _duration += seconds;
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, Callback callback) {
    if (Locked("InsertCallback")) return *this;
    Item item;
    item.start = atTime < 0 ? 0 : atTime;
    item.callback = std::move(callback);
    auto at = std::upper_bound(_items.begin(), _items.end(), item.start, [](double s, const Item& i) { return s < i.start; });
    _items.insert(at, std::move(item));
    _duration = std::max(_duration, static_cast<double>(atTime < 0 ? 0 : atTime));
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) { return InsertCallback(static_cast<float>(_duration), std::move(callback)); }

Sequence& Sequence::JoinCallback(Callback callback) { return InsertCallback(static_cast<float>(_lastStart), std::move(callback)); }

void Sequence::Render(double u, bool fireCallbacks) {
    // An equal position counts as forward, so the first render at 0 already starts the items
    // placed at 0.
    bool forward = u >= _rendered;
    _rendered = u;
    // Forward runs in start order. IsActive is checked again for each item because a callback may
    // kill the sequence.
    if (forward) {
        // The list may not change while it runs (sequences are locked once started).
        for (size_t i = 0; i < _items.size() && IsActive(); ++i) {
            Item& item = _items[i];
            // An item at 0.5 is reached at u = 0.49999995; the clamp below then turns the slightly
            // negative local time into 0.
            if (u + kReachTolerance < item.start) continue;
            if (!item.tween) {
                if (!item.fired) {
                    // Set even when fireCallbacks is false, so a callback that was jumped over
                    // silently does not fire later in the same pass.
                    item.fired = true;
                    if (fireCallbacks) Fire(item.callback, "sequence");
                }
                continue;
            }
            double local = std::clamp(u - item.start, 0.0, item.tween->FullDuration());
            // A tween already at this time is left alone, which spares finished ones. An
            // uninitialized one must still get the call, or a tween whose local time is 0 would
            // not start.
            if (local != item.tween->LocalTime() || !item.tween->IsInitialized()) item.tween->GotoTime(local, fireCallbacks);
        }
        return;
    }
    // Backward runs from the last item to the first, so where items drive the same value the
    // earlier one is applied last. No callbacks fire on the way.
    for (size_t i = _items.size(); i-- > 0;) {
        Item& item = _items[i];
        if (!item.tween) {
            // Going back before a callback arms it again for the next forward pass.
            if (u < item.start) item.fired = false;
            continue;
        }
        double local = std::clamp(u - item.start, 0.0, item.tween->FullDuration());
        if (item.tween->IsInitialized() && local != item.tween->LocalTime()) item.tween->GotoTime(local, false);
    }
}

void Sequence::Apply(double position, bool backwards, bool fireCallbacks) {
    // A backward loop mirrors the position: with _duration 3.5, position 1 renders at 2.5.
    Render(backwards ? _duration - position : position, fireCallbacks);
}

void Sequence::RewindItems() {
    for (size_t i = _items.size(); i-- > 0;) {
        Item& item = _items[i];
        item.fired = false;
        if (item.tween) item.tween->ResetToStart();
    }
    // From 0, the next render at any position from 0 up counts as forward.
    _rendered = 0;
}

void Sequence::OnLoopStart(bool backwards) {
    // A restarting loop begins again from every item's start values; a yoyo loop runs back from the end.
    if (!backwards && loopType() == LoopType::Restart) RewindItems();
}

void Sequence::ResetToStart() {
    RewindItems();
    ResetClock();
}

void Sequence::OnKilled() {
    for (auto& item : _items)
        if (item.tween) {
            // The flags are cleared before the two calls, so the tween's kill handling already
            // finds it inactive.
            item.tween->_active = false;
            item.tween->_playing = false;
            item.tween->OnKilled();
            item.tween->Fire(item.tween->_onKill, "OnKill");
        }
}

} // namespace engine
