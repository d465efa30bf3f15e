#pragma once
// A sequence: tweens, intervals and callbacks laid out on one timeline and run as one tween (its loops
// restart every child from its start values; its own time runs linearly). Append places a tween at the
// current end, Join at the start of the item placed last, Insert at a time; AppendInterval lengthens the
// timeline; callbacks run when the timeline reaches their time. Items are arranged before the sequence
// starts: changing a started sequence is refused with an error line.
#include "engine/tweening/Tween.h"

#include <vector>

namespace engine {

class Sequence final : public Tween {
public:
    Sequence();

    Sequence& Append(Tween& tween);
    Sequence& Append(const std::shared_ptr<Tween>& tween) { return tween ? Append(*tween) : *this; }
    Sequence& Join(Tween& tween);
    Sequence& Join(const std::shared_ptr<Tween>& tween) { return tween ? Join(*tween) : *this; }
    Sequence& Insert(float atTime, Tween& tween);
    Sequence& Insert(float atTime, const std::shared_ptr<Tween>& tween) { return tween ? Insert(atTime, *tween) : *this; }
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float atTime, Callback callback);
    Sequence& JoinCallback(Callback callback);

    void ResetToStart() override;

protected:
    void Apply(double position, bool backwards, bool fireCallbacks) override;
    void OnKilled() override;
    void OnLoopStart(bool backwards) override;

private:
    struct Item {
        double start = 0;
        std::shared_ptr<Tween> tween; // null for a callback
        Callback callback;
        bool fired = false;
        double End() const;
    };
    bool Locked(const char* operation) const;
    void Place(double start, Tween& tween);
    void Render(double position, bool fireCallbacks);
    void RewindItems();

    std::vector<Item> _items;
    double _lastStart = 0;
    double _rendered = -1; // the position last rendered within the current loop
};

} // namespace engine
