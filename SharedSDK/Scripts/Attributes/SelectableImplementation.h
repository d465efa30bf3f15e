#pragma once
// An editor drawing mark for a field that holds a polymorphic object by reference: the editor offers
// the classes that implement FieldType. Nothing reads it at run time.
#include "runtime/Exceptions.h"
#include "runtime/TypeName.h"

#include <typeindex>
#include <typeinfo>

namespace SharedSDK::Scripts::Attributes {

class SelectableImplementation {
public:
    // A null type raises ArgumentNullException("fieldType").
    explicit SelectableImplementation(const std::type_info* fieldType) : _fieldType(Checked(fieldType)) {}

    std::type_index FieldType() const { return _fieldType; }

private:
    static const std::type_info& Checked(const std::type_info* fieldType) {
        if (!fieldType) throw rt::ArgumentNullException("fieldType");
        return *fieldType;
    }
    std::type_index _fieldType;
};

} // namespace SharedSDK::Scripts::Attributes

RT_TYPE_NAME(SharedSDK::Scripts::Attributes::SelectableImplementation, "SharedSDK.Scripts.Attributes.SelectableImplementation")
