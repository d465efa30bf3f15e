/*
 * Supplies the list of storable engine base classes, built on the first call and shared by later
 * ones.
 */
#include "SharedSDK/Scripts/Extensions/ObjectExtensions.h"

namespace SharedSDK::Scripts::Extensions {

const std::vector<std::type_index>& ObjectExtensions::AllowedTypes() {
    static const std::vector<std::type_index> types = {typeid(engine::Component), typeid(engine::ScriptableObject)};
    return types;
}

} // namespace SharedSDK::Scripts::Extensions
