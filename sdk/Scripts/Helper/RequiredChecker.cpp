#include "sdk/Scripts/Helper/RequiredChecker.h"

namespace VantorSDK::Scripts::Helper {

namespace {
RequiredChecker::FieldTestProbe& Probe() {
    static RequiredChecker::FieldTestProbe probe;
    return probe;
}
} // namespace

void RequiredChecker::SetFieldTestProbeForTesting(FieldTestProbe probe) { Probe() = std::move(probe); }

void RequiredChecker::TellProbe(std::type_index type, std::type_index attribute, const std::string& nesting) {
    if (Probe()) Probe()(type, attribute, nesting);
}

} // namespace VantorSDK::Scripts::Helper
