#pragma once
// Subclass tests over the declared type hierarchy (TypeDescriptor) that understand open generic
// definitions.
#include "SharedSDK/Scripts/Extensions/TypeDescriptor.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::Extensions {

class TypeExtensions {
public:
    TypeExtensions() = delete;

    // Against a plain type: the strict subclass test. Against an open definition: whether type, or one
    // of its bases below the root, is that definition or a constructed type of it. Null type or c:
    // ArgumentNullException "type" / "c".
    static bool IsSubclassOfEx(const TypeDescriptor* type, const TypeDescriptor* c);
    // The first type on the walk from type up through its bases (below the root) that is searchFor, or
    // a constructed type of it when searchFor is an open definition. Null arguments:
    // ArgumentNullException "type" / "searchFor".
    static bool FindAncestorType(const TypeDescriptor* type, const TypeDescriptor* searchFor,
                                 const TypeDescriptor*& ancestor);
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::TypeExtensions, "SharedSDK.Scripts.Extensions.TypeExtensions")
