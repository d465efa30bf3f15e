/*
 * Keeps the run's singleton links in one unsorted list and sorts them only when they are read.
 */
#include "sdk/Scripts/Attributes/LinkedSingletonAttribute.h"

#include "engine/RunStatic.h"

#include <algorithm>

namespace VantorSDK::Scripts::Attributes {
namespace {
// The marks of the run (main thread only).
engine::RunStatic<std::vector<LinkedSingletonAttribute::Mark>> g_marks;
} // namespace

void LinkedSingletonAttribute::Register(Mark mark) { g_marks->push_back(std::move(mark)); }

std::vector<LinkedSingletonAttribute::Mark> LinkedSingletonAttribute::Marks() {
    // Sorts a copy, so the stored list keeps its registration order. The sort is stable: orders
    // 40, 10, 40 come out as 10, then the two 40s as registered.
    std::vector<Mark> marks = *g_marks;
    std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.scanOrder < b.scanOrder; });
    return marks;
}

void LinkedSingletonAttribute::Unregister(std::type_index type) {
    auto& marks = *g_marks;
    marks.erase(std::remove_if(marks.begin(), marks.end(), [&](const Mark& m) { return m.type == type; }), marks.end());
}

} // namespace VantorSDK::Scripts::Attributes
