#pragma once
// The mark that names where a configuration asset type lives in the resource folder (a path without
// extension). Declared once per asset class, next to it, at global scope:
//
//   VANTOR_RESOURCE_LOCATION(VantorSDK::Scripts::Framework::CustomPlayerLoopConfig, "Player Loop Config", true)
//
// Optional says the asset may be absent from a build; the loader does not consult it (optional assets are
// read with TryRetrieve, which stays silent when nothing is found).
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::General {

class ResourceLocationAttribute {
public:
    explicit ResourceLocationAttribute(std::string location, bool optional = false)
        : Location(std::move(location)), Optional(optional) {}

    std::string Location;
    bool Optional;
};

namespace detail {
template <class T>
struct ResourceLocationOf; // specialised by VANTOR_RESOURCE_LOCATION
} // namespace detail

} // namespace VantorSDK::Scripts::General

// VANTOR_RESOURCE_LOCATION(Type, "Path/In/Resources") or (Type, "Path", optional)
#define VANTOR_RESOURCE_LOCATION(Type, ...)                                                                   \
    template <>                                                                                               \
    struct VantorSDK::Scripts::General::detail::ResourceLocationOf<Type> {                                    \
        static ::VantorSDK::Scripts::General::ResourceLocationAttribute Get() {                               \
            return ::VantorSDK::Scripts::General::ResourceLocationAttribute(__VA_ARGS__);                     \
        }                                                                                                     \
    };

RT_TYPE_NAME(VantorSDK::Scripts::General::ResourceLocationAttribute, "VantorSDK.Scripts.General.ResourceLocationAttribute")
