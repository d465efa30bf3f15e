#pragma once
// Marks of editor references, as explicit registrations: each marked field registers its owner type, its
// name and a reader that tells whether it is set on a component. RequiredAttribute: the reference must be
// assigned; OptionalAttribute: it may stay empty; IOSRequiredAttribute and AndroidRequiredAttribute: it
// must be assigned in builds for that platform.
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {
class Component;
}

namespace VantorSDK::Scripts::Attributes {

struct RequiredFieldMark {
    std::type_index ownerType;
    std::string ownerName;
    std::string fieldName;
    // True when the field is set on the given component (which is of the owner type).
    std::function<bool(const engine::Component&)> isSet;
};

class RequiredAttribute {
public:
    static bool Register(RequiredFieldMark mark);
    static std::vector<RequiredFieldMark> Marks();
};

class OptionalAttribute {
public:
    static bool Register(RequiredFieldMark mark);
    static std::vector<RequiredFieldMark> Marks();
};

class IOSRequiredAttribute {
public:
    static bool Register(RequiredFieldMark mark);
    static std::vector<RequiredFieldMark> Marks();
};

class AndroidRequiredAttribute {
public:
    static bool Register(RequiredFieldMark mark);
    static std::vector<RequiredFieldMark> Marks();
};

} // namespace VantorSDK::Scripts::Attributes
