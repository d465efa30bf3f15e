/*
 * Describes the engine's default and installed player loops as lines of text and subtracts each
 * list from the other, so a line found only in the default counts as removed and one found only in
 * the installed loop as inserted.
 */
#include "app/LoopReport.h"

#include "engine/PlayerLoop.h"
#include "runtime/Text.h"

#include <set>

namespace app {

namespace {
std::vector<std::string> Minus(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::set<std::string> other(b.begin(), b.end());
    // Keeps the order of the first list; the set serves only for lookup.
    std::vector<std::string> out;
    for (const auto& line : a)
        if (!other.count(line)) out.push_back(line);
    return out;
}
} // namespace

std::vector<std::string> DescribeLoopRewrite() {
    auto standard = engine::PlayerLoop::Describe(engine::PlayerLoop::GetDefaultPlayerLoop());
    auto installed = engine::PlayerLoop::Describe(engine::PlayerLoop::GetCurrentPlayerLoop());
    auto removed = Minus(standard, installed);
    auto inserted = Minus(installed, standard);
    if (removed.empty() && inserted.empty()) return {"frame loop: the engine's default loop runs"};
    // With A, B as the default and A, X, Y installed, the counts are 1 removed and 2 inserted.
    std::vector<std::string> lines{"frame loop rewritten: " + std::to_string(removed.size()) +
                                   " engine systems removed, " + std::to_string(inserted.size()) +
                                   " SDK systems inserted"};
    if (!removed.empty()) lines.push_back("frame loop removed: " + rt::Join(removed, ", "));
    if (!inserted.empty()) lines.push_back("frame loop inserted: " + rt::Join(inserted, ", "));
    return lines;
}

} // namespace app
