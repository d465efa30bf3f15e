#pragma once
// The stack where a failure was made: the return addresses, captured cheaply, named only when the trace
// is read. A trace reads as one line per frame, innermost first ("  at <function> in <file>:<line>",
// the file and line where the build's debug information has them); an empty trace reads as "".
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class StackTrace {
public:
    StackTrace() = default;

    // The caller's stack, without the frames of the capture itself and of failure constructors.
    static StackTrace Capture();

    bool empty() const { return !_frames || _frames->empty(); }
    // Every frame, one line each.
    std::string ToString() const;
    // The innermost frame's line: where the failure was made.
    std::string FirstLine() const;

private:
    std::vector<std::string> Lines(std::size_t limit) const;

    // Shared: a failure is copied as it travels (exception_ptr, aggregates).
    std::shared_ptr<const std::vector<const void*>> _frames;
};

} // namespace rt
