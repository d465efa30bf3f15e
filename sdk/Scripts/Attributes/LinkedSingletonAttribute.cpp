#include "sdk/Scripts/Attributes/LinkedSingletonAttribute.h"

#include <algorithm>
#include <mutex>

namespace VantorSDK::Scripts::Attributes {
namespace {
std::mutex& MarksMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<LinkedSingletonAttribute::Mark>& AllMarks() {
    static std::vector<LinkedSingletonAttribute::Mark> marks;
    return marks;
}
} // namespace

bool LinkedSingletonAttribute::Register(Mark mark) {
    std::lock_guard lock(MarksMutex());
    AllMarks().push_back(std::move(mark));
    return true;
}

std::vector<LinkedSingletonAttribute::Mark> LinkedSingletonAttribute::Marks() {
    std::vector<Mark> marks;
    {
        std::lock_guard lock(MarksMutex());
        marks = AllMarks();
    }
    std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.scanOrder < b.scanOrder; });
    return marks;
}

void LinkedSingletonAttribute::Unregister(std::type_index type) {
    std::lock_guard lock(MarksMutex());
    auto& marks = AllMarks();
    marks.erase(std::remove_if(marks.begin(), marks.end(), [&](const Mark& m) { return m.type == type; }), marks.end());
}

} // namespace VantorSDK::Scripts::Attributes
