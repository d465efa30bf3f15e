/*
 * Keeps four separate lists of field marks, one per attribute class, behind shared add and copy
 * helpers. Each list has its own mutex, so registering and reading may happen on different
 * threads.
 */
#include "sdk/Scripts/Attributes/RequiredAttributes.h"

#include <mutex>

namespace VantorSDK::Scripts::Attributes {
namespace {
struct MarkList {
    std::mutex mutex;
    std::vector<RequiredFieldMark> marks;
};
MarkList& RequiredMarks() {
    // Created on first use, so a registration that runs during static initialisation still finds a
    // constructed list.
    static MarkList list;
    return list;
}
MarkList& OptionalMarks() {
    static MarkList list;
    return list;
}
MarkList& IosMarks() {
    static MarkList list;
    return list;
}
MarkList& AndroidMarks() {
    static MarkList list;
    return list;
}
bool Add(MarkList& list, RequiredFieldMark mark) {
    std::lock_guard lock(list.mutex);
    // Owner type and field name together form the key. A second mark for the same pair takes the
    // first one's place in the list, so the order holds and the size stays the same.
    for (auto& existing : list.marks)
        if (existing.ownerType == mark.ownerType && existing.fieldName == mark.fieldName) {
            existing = std::move(mark);
            return true;
        }
    list.marks.push_back(std::move(mark));
    return true;
}
std::vector<RequiredFieldMark> Copy(MarkList& list) {
    std::lock_guard lock(list.mutex);
    // The copy is made while the lock is held; callers can then walk it without blocking later
    // registrations.
    return list.marks;
}
} // namespace

bool RequiredAttribute::Register(RequiredFieldMark mark) { return Add(RequiredMarks(), std::move(mark)); }
std::vector<RequiredFieldMark> RequiredAttribute::Marks() { return Copy(RequiredMarks()); }
bool OptionalAttribute::Register(RequiredFieldMark mark) { return Add(OptionalMarks(), std::move(mark)); }
std::vector<RequiredFieldMark> OptionalAttribute::Marks() { return Copy(OptionalMarks()); }
bool IOSRequiredAttribute::Register(RequiredFieldMark mark) { return Add(IosMarks(), std::move(mark)); }
std::vector<RequiredFieldMark> IOSRequiredAttribute::Marks() { return Copy(IosMarks()); }
bool AndroidRequiredAttribute::Register(RequiredFieldMark mark) { return Add(AndroidMarks(), std::move(mark)); }
std::vector<RequiredFieldMark> AndroidRequiredAttribute::Marks() { return Copy(AndroidMarks()); }

} // namespace VantorSDK::Scripts::Attributes
