/*
 * Walks a type's base chain to test descent, matching either one exact descriptor or any type
 * constructed from an open definition.
 */
#include "SharedSDK/Scripts/Extensions/TypeExtensions.h"

#include "runtime/Exceptions.h"

namespace SharedSDK::Scripts::Extensions {

namespace {
bool Matches(const TypeDescriptor* t, const TypeDescriptor* searchFor) {
    return t == searchFor || (searchFor->IsGenericTypeDefinition() && t->GenericTypeDefinition() == searchFor);
}
} // namespace

bool TypeExtensions::IsSubclassOfEx(const TypeDescriptor* type, const TypeDescriptor* c) {
    if (!type) throw rt::ArgumentNullException("type");
    if (!c) throw rt::ArgumentNullException("c");
    // Open definitions stand in no base chain, so only a plain type can use the strict walk.
    if (!c->IsGenericTypeDefinition()) return type->IsSubclassOf(*c);
    const TypeDescriptor* ancestor = nullptr;
    return FindAncestorType(type, c, ancestor);
}

bool TypeExtensions::FindAncestorType(const TypeDescriptor* type, const TypeDescriptor* searchFor,
                                      const TypeDescriptor*& ancestor) {
    if (!type) throw rt::ArgumentNullException("type");
    if (!searchFor) throw rt::ArgumentNullException("searchFor");
    ancestor = nullptr;
    // The root ends the walk unmatched, so a search for the root itself gives false, and ancestor
    // stays null from the reset above.
    for (const TypeDescriptor* t = type; t && t != &TypeDescriptor::Root(); t = t->BaseType()) {
        if (Matches(t, searchFor)) {
            ancestor = t;
            return true;
        }
    }
    return false;
}

} // namespace SharedSDK::Scripts::Extensions
