#pragma once
// One list of tracked targets, lowest order first; a target added twice is held twice, and targets of
// one order come out in the order they were added. Entries are engine references, so a target
// destroyed without being removed reads as a null entry: reported and dropped when a query finds it.
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Ref.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::UI::TargetTracking {

template <class T>
class TargetTracker {
public:
    explicit TargetTracker(std::string listName) : _listName(std::move(listName)) {}

    const std::string& ListName() const { return _listName; }
    size_t Count() const { return _targets.size(); }

    void Add(T* target, int order) {
        Entry entry{engine::Ref<T>(target), order, _next++};
        auto at = std::upper_bound(_targets.begin(), _targets.end(), entry, Before);
        _targets.insert(at, std::move(entry));
    }

    // Every entry equal to the target goes.
    void Remove(T* target) {
        std::vector<Entry> kept;
        kept.reserve(_targets.empty() ? 0 : _targets.size() - 1);
        for (auto& entry : _targets)
            if (entry.target.Get() != target) kept.push_back(std::move(entry));
        _targets = std::move(kept);
    }

    // The lowest-order target, only while the application is playing.
    bool Get(T*& target) {
        target = nullptr;
        if (!engine::Application::isPlaying()) return false;
        while (!_targets.empty()) {
            if (T* found = _targets.front().target.Get()) {
                target = found;
                return true;
            }
            engine::Console::LogError("a null entry was found in the " + _listName +
                                      " target list. Make sure these are being removed properly.");
            _targets.erase(_targets.begin());
        }
        return false;
    }

private:
    struct Entry {
        engine::Ref<T> target;
        int order = 0;
        std::uint64_t sequence = 0;
    };
    static bool Before(const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    }

    std::string _listName;
    std::vector<Entry> _targets;
    std::uint64_t _next = 0;
};

} // namespace VantorSDK::Scripts::UI::TargetTracking
