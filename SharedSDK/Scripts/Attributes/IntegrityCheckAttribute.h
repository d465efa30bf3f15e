#pragma once
// Marks a method as an integrity check for editor tooling. No method of the system carries it.
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::Attributes {

class IntegrityCheckAttribute {
public:
    IntegrityCheckAttribute() = default;
};

} // namespace SharedSDK::Scripts::Attributes

RT_TYPE_NAME(SharedSDK::Scripts::Attributes::IntegrityCheckAttribute, "SharedSDK.Scripts.Attributes.IntegrityCheckAttribute")
