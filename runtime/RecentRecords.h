#pragma once
// The recent records a stand-in keeps for its test controls (analytics events, crash-report lines, an
// audio source's plays): at most its window's size, the oldest dropped first, so a long session holds flat
// memory. Reading them after one was dropped fails: no check may pass on records it never saw; a test
// that needs more raises the window first.
// Not locked: the owner holds its own lock around every use where it has more than one thread.
#include "runtime/Exceptions.h"

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace rt {

template <class Record>
class RecentRecords {
public:
    static constexpr std::size_t kDefaultWindow = 1000;

    void Add(Record record) {
        if (_records.size() >= _window) Drop(1);
        _records.push_back(std::move(record));
    }

    // Every record since the last reset, in order; an InvalidOperationException naming `owner` when
    // some no longer fit the window.
    std::vector<Record> Read(const char* owner) const {
        const auto& records = View(owner);
        return {records.begin(), records.end()};
    }
    // The same, without a copy: valid until the next change.
    const std::deque<Record>& View(const char* owner) const {
        if (_dropped > 0)
            throw InvalidOperationException(std::string(owner) + " kept only its last " + std::to_string(_window) +
                                            " records and dropped " + std::to_string(_dropped) +
                                            " older ones; raise its record window before they arrive");
        return _records;
    }

    // At least one; a smaller window drops the oldest records that no longer fit.
    void SetWindow(std::size_t window) {
        if (window == 0) throw ArgumentOutOfRangeException("window");
        _window = window;
        if (_records.size() > _window) Drop(_records.size() - _window);
    }
    std::size_t Window() const { return _window; }

    // Forgets the records, keeping the window.
    void Clear() {
        _records.clear();
        _records.shrink_to_fit();
        _dropped = 0;
    }
    // Forgets the records and goes back to the default window.
    void Reset() {
        Clear();
        _window = kDefaultWindow;
    }

private:
    void Drop(std::size_t count) {
        _records.erase(_records.begin(), _records.begin() + static_cast<std::ptrdiff_t>(count));
        _dropped += count;
    }

    std::deque<Record> _records;
    std::size_t _window = kDefaultWindow;
    std::size_t _dropped = 0;
};

} // namespace rt
