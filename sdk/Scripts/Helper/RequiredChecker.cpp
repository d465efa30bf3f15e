/*
 * Holds the non-template half of the checks: the templates in the header pass in type and marks,
 * and this code tells the test probe and logs each unassigned mark.
 */
#include "sdk/Scripts/Helper/RequiredChecker.h"

namespace VantorSDK::Scripts::Helper {

namespace {
RequiredChecker::FieldTestProbe& Probe() {
    // A local static is built on first use, so the probe does not depend on the initialization
    // order of other files.
    static RequiredChecker::FieldTestProbe probe;
    return probe;
}
} // namespace

void RequiredChecker::SetFieldTestProbeForTesting(FieldTestProbe probe) { Probe() = std::move(probe); }

void RequiredChecker::TellProbe(std::type_index type, std::type_index attribute, const std::string& nesting) {
    if (Probe()) Probe()(type, attribute, nesting);
}

void RequiredChecker::ReportUnassigned(const engine::Object& object, std::type_index declaredType,
                                       const std::vector<Attributes::RequiredFieldMark>& marks,
                                       const std::string& nesting) {
    const std::type_index actualType = typeid(object);
    const std::string& label = nesting.empty() ? object.name() : nesting;
    for (const auto& mark : marks) {
        // The owner must be exactly the declared or the actual type; marks of any other base class
        // are skipped.
        if (mark.ownerType != declaredType && mark.ownerType != actualType) continue;
        if (!mark.isSet(object))
            engine::Console::LogError(rt::Format("{0}: {1}.{2} is required but not assigned", label, mark.ownerName,
                                                 mark.fieldName));
    }
}

} // namespace VantorSDK::Scripts::Helper
