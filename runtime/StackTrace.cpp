/*
 * Takes the calling thread's stack as bare return addresses and turns them into text only when a
 * trace is read. Capture stores the addresses in a shared vector that is not changed afterwards;
 * Lines resolves them to functions and source positions, and ToString and FirstLine differ in how
 * many lines they ask it for. Frames of the capture and of constructors are dropped on reading,
 * not on capture.
 */
#include "runtime/StackTrace.h"

// The library's backtrace backend, linked: it reads function names and source lines from the build's
// own symbol table and debug information.
#define BOOST_STACKTRACE_LINK
#include <boost/stacktrace.hpp>

#include <string_view>

namespace rt {

namespace {
constexpr std::size_t kMaxFrames = 64;

// "ns::Type::Type(args)" and "ns::Type::~Type()": a constructor (or destructor) runs while a failure is
// being made, and is not where it was made.
bool IsConstructor(std::string_view name) {
    // For "rt::Foo::Foo(int)" the cut at '(' leaves member "Foo" and owner "rt::Foo", shortened to
    // "Foo": a match. "rt::Foo::Run()" compares "Run" with "Foo" and is kept.
    const auto open = name.find('(');
    if (open == std::string_view::npos) return false;
    std::string_view qualified = name.substr(0, open);
    const auto last = qualified.rfind("::");
    if (last == std::string_view::npos) return false;
    std::string_view member = qualified.substr(last + 2);
    std::string_view owner = qualified.substr(0, last);
    const auto ownerStart = owner.rfind("::");
    if (ownerStart != std::string_view::npos) owner = owner.substr(ownerStart + 2);
    if (!member.empty() && member.front() == '~') member.remove_prefix(1);
    return !member.empty() && member == owner;
}

bool IsCaptureFrame(std::string_view name) {
    return name.find("rt::StackTrace::") != std::string_view::npos ||
           name.find("boost::stacktrace::") != std::string_view::npos;
}
} // namespace

StackTrace StackTrace::Capture() {
    StackTrace trace;
    boost::stacktrace::stacktrace captured(0, kMaxFrames);
    auto frames = std::make_shared<std::vector<const void*>>();
    frames->reserve(captured.size());
    for (const auto& frame : captured) frames->push_back(frame.address());
    trace._frames = std::move(frames);
    return trace;
}

// The limit counts lines produced, not frames visited, so FirstLine's limit of 1 still gets past
// the skipped frames.
std::vector<std::string> StackTrace::Lines(std::size_t limit) const {
    std::vector<std::string> lines;
    if (empty()) return lines;
    bool leading = true;
    for (const void* address : *_frames) {
        if (lines.size() >= limit) break;
        const boost::stacktrace::frame frame(address);
        std::string name = frame.name();
        // Only the leading run is skipped: a constructor further out, beyond an ordinary frame, is
        // a real caller and stays. A nameless frame matches neither test and so ends the run.
        if (leading && (IsCaptureFrame(name) || IsConstructor(name))) continue;
        leading = false;
        if (name.empty()) name = "<unknown>";
        std::string line = "  at " + name;
        const std::string file = frame.source_file();
        if (!file.empty()) line += " in " + file + ":" + std::to_string(frame.source_line());
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string StackTrace::ToString() const {
    std::string text;
    for (const auto& line : Lines(kMaxFrames)) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

std::string StackTrace::FirstLine() const {
    auto lines = Lines(1);
    return lines.empty() ? std::string() : lines.front();
}

} // namespace rt
