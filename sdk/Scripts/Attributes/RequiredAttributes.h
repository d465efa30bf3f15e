#pragma once
// Marks of editor references, as explicit registrations: each marked field registers its owner type, its
// name and a reader that tells whether it is set on an object (a component or a configuration asset).
// RequiredAttribute: the reference must be assigned; OptionalAttribute: it may stay empty;
// IOSRequiredAttribute and AndroidRequiredAttribute: it must be assigned in builds for that platform.
// Registering a field again replaces its mark, so a start-up that runs once per boot keeps one each.
#include "runtime/TypeName.h"

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {
class Object;
}

namespace VantorSDK::Scripts::Attributes {

struct RequiredFieldMark {
    std::type_index ownerType;
    std::string ownerName;
    std::string fieldName;
    // True when the field is set on the given object (which is of the owner type).
    std::function<bool(const engine::Object&)> isSet;
};

// Whether an editor reference is assigned: a handle or pointer to a live object, a template with a
// name, a list with every element assigned (an empty list is not).
template <class F>
bool IsAssigned(const F& field) {
    if constexpr (requires { field.Get(); }) {
        return field.Get() != nullptr;
    } else if constexpr (std::is_pointer_v<F>) {
        return field != nullptr;
    } else if constexpr (requires { field.begin(); field.end(); }) {
        if (field.begin() == field.end()) return false;
        for (const auto& element : field)
            if (!IsAssigned(element)) return false;
        return true;
    } else {
        return static_cast<bool>(field);
    }
}

// The mark of one field of Owner.
template <class Owner, class Field>
RequiredFieldMark Mark(std::string fieldName, Field Owner::*member) {
    return {typeid(Owner), rt::TypeName<Owner>().Name, std::move(fieldName),
            [member](const engine::Object& object) { return IsAssigned(static_cast<const Owner&>(object).*member); }};
}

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
